#include "crecordsearchnote.h"

#include "celidedlabel.h"
#include "crecordsearchwatch.h"

#include <QHBoxLayout>
#include <QProgressBar>

namespace {
constexpr int kBusyWidth = 80;
constexpr int kBusyHeight = 12;
} // namespace

CRecordSearchNote::CRecordSearchNote(const CRecordSearchWatch* watch, QWidget* parent)
    : QWidget(parent), m_watch(watch), m_busy(new QProgressBar(this)),
      m_text(new CElidedLabel(QString(), this))
{
    setObjectName(QStringLiteral("RecordSearchNote"));
    // The line keeps its room when it has nothing to say, so that the record list above it does
    // not move under the operator's pointer when a search ends.
    QSizePolicy policy = sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    setSizePolicy(policy);
    // A range of nothing makes the bar run to and fro: busy, with no end known.
    m_busy->setRange(0, 0);
    m_busy->setTextVisible(false);
    m_busy->setFixedSize(kBusyWidth, kBusyHeight);
    m_text->setObjectName(QStringLiteral("RecordSearchNoteText"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 2, 4, 2);
    layout->addWidget(m_busy);
    layout->addWidget(m_text, 1);
    connect(watch, &CRecordSearchWatch::changed, this, &CRecordSearchNote::onChanged);
    onChanged();
}

QString CRecordSearchNote::fullText() const
{
    return m_text->fullText();
}

void CRecordSearchNote::onChanged()
{
    const bool searching = m_watch->isSearching();
    QStringList parts;
    if (searching)
        parts << tr("Searching...");
    parts << m_watch->outcomes();
    const QString full = parts.join(QStringLiteral("; "));
    m_text->setFullText(full);
    // Assistive tools read the whole text, also where the line shows less of it.
    m_text->setAccessibleName(full);
    m_busy->setVisible(searching);
    setVisible(!parts.isEmpty());
}
