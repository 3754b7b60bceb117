/*
 * Lays a cover over the whole owner with the skin's animation in its middle, and runs that
 * animation only between showLoading() and hideLoading() once they are in use. The owner drives
 * both, usually through signals wired by follow(), and resizes the cover with itself.
 */
#include "cloadingoverlay.h"

#include "skin.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMovie>

namespace {
constexpr int kPictureSide = 124;
}

CLoadingOverlay::CLoadingOverlay(QWidget* owner)
    : QWidget(owner),
      m_movie(std::make_unique<QMovie>(skinPath() + QStringLiteral("/image/loading_124_124.gif")))
{
    setObjectName(QStringLiteral("PageDisabledForword"));
    // A plain widget paints a style-sheet background only when asked to.
    setAttribute(Qt::WA_StyledBackground);
    auto* layout = new QHBoxLayout(this);
    layout->setAlignment(Qt::AlignCenter);
    m_picture = new QLabel(this);
    m_picture->setObjectName(QStringLiteral("PageDisabledForwordPic"));
    m_picture->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_picture->setFixedSize(kPictureSide, kPictureSide);
    m_picture->setBaseSize(kPictureSide, kPictureSide);
    layout->addWidget(m_picture);
    // A picture that is missing or unreadable leaves the label blank; the cover still shows and
    // hides.
    if (m_movie->isValid()) {
        m_picture->setMovie(m_movie.get());
        m_movie->start();
    }
    resize(owner->size());
    raise();
}

CLoadingOverlay::~CLoadingOverlay() = default;

void CLoadingOverlay::showLoading()
{
    show();
    m_movie->start();
}

void CLoadingOverlay::hideLoading()
{
    hide();
    m_movie->stop();
}
