/*
 * Shows a version record in a small window of fixed size. Both constructors end in the same path:
 * buildForm() creates the labels and fill() then writes the record into them, an order that must
 * hold because fill() uses the label pointers without checking them. Rows are created whether or
 * not they have a value, and fill() hides the empty ones.
 */
#include "caboutdialog.h"

#include "cappversioninfo.h"
#include "skin.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QSpacerItem>

namespace {
constexpr int kAboutWidth = 316;
constexpr int kAboutHeight = 279;
constexpr int kLogoMinimumHeight = 80;

QLabel* namedLabel(const char* name, const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    return label;
}
} // namespace

CAboutDialog::CAboutDialog(QWidget* parent)
    : CAboutDialog(CAppVersionInfo::instance()->versionInfo(), parent)
{}

CAboutDialog::CAboutDialog(const AppVersionRecord& version, QWidget* parent) : QDialog(parent)
{
    buildForm();
    // Takes the "?" button off the title bar.
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    fill(version);
}

void CAboutDialog::buildForm()
{
    setObjectName(QStringLiteral("CAboutDialog"));
    resize(kAboutWidth, kAboutHeight);
    setFixedSize(kAboutWidth, kAboutHeight);

    auto* grid = new QGridLayout(this);
    grid->setSpacing(6);
    grid->setContentsMargins(11, 11, 11, 11);

    auto* logoRow = new QHBoxLayout;
    logoRow->setSpacing(6);
    m_logo = namedLabel("labelLogo", QString(), this);
    m_logo->setAlignment(Qt::AlignCenter);
    // Keeps the logo's room even when the picture cannot be loaded and the label stays empty.
    m_logo->setMinimumHeight(kLogoMinimumHeight);
    logoRow->addWidget(m_logo);
    grid->addLayout(logoRow, 0, 1, 1, 2);

    // Equal stretching spacers in columns 0 and 3 keep the tags and values centred between them.
    grid->addItem(new QSpacerItem(20, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 1, 0);
    grid->addItem(new QSpacerItem(20, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 1, 3);

    // Holds the addresses of the members, so the loop below both creates each label and stores it
    // in its field.
    const struct
    {
        QLabel** tag;
        const char* tagName;
        QString tagText;
        QLabel** value;
        const char* valueName;
    } rows[] = {
        {&m_nameTag, "label", tr("Name:"), &m_name, "labelName"},
        {&m_versionTag, "labelVersionTag", tr("Version:"), &m_version, "labelVersion"},
        {&m_releaseDateTag, "labelReleaseDateTag", tr("Release Date:"), &m_releaseDate,
         "labelReleaseDate"},
        {&m_emailTag, "labelEmailTag", tr("Email:"), &m_email, "labelEmail"},
        {&m_homePageTag, "labelHomePageTag", tr("HomePage:"), &m_homePage, "labelHomePage"},
    };
    // Row 0 belongs to the logo.
    int row = 1;
    for (const auto& entry : rows) {
        *entry.tag = namedLabel(entry.tagName, entry.tagText, this);
        *entry.value = namedLabel(entry.valueName, QString(), this);
        (*entry.value)->setAlignment(Qt::AlignCenter);
        grid->addWidget(*entry.tag, row, 1);
        grid->addWidget(*entry.value, row, 2);
        ++row;
    }
}

void CAboutDialog::fill(const AppVersionRecord& version)
{
    m_name->setText(version.appName);
    setWindowTitle(QCoreApplication::applicationName());
    m_logo->setPixmap(QPixmap(skinPath() + QStringLiteral("/icons/ulp.png")));

    m_version->setText(version.versionText);
    // 5 March 2024 becomes "20240305". An invalid date gives an empty text, which hides the row
    // further down.
    m_releaseDate->setText(version.releaseDate.toString(QStringLiteral("yyyyMMdd")));
    m_email->setText(version.email);
    m_email->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // The address is escaped because it goes into markup, where a bare "&" or quote could break
    // the link. One arg() call fills both places of %1.
    m_homePage->setTextFormat(Qt::RichText);
    // Rich text draws links in the palette's fixed blue, which a dark skin would swallow.
    m_homePage->setText(
        QStringLiteral("<a href=\"%1\" style=\"color:%2;\">%1</a>")
            .arg(version.homepage.toHtmlEscaped(), skinColor(SkinColorKey::StaticText).name()));
    m_homePage->setOpenExternalLinks(true);

    // The name is not listed here, so its row stays even when empty. Tag and value are hidden
    // together, leaving no caption without a value.
    const struct
    {
        QLabel* tag;
        QLabel* value;
        bool shown;
    } optional[] = {
        {m_versionTag, m_version, !version.versionText.isEmpty()},
        {m_releaseDateTag, m_releaseDate, !m_releaseDate->text().isEmpty()},
        {m_emailTag, m_email, !version.email.isEmpty()},
        {m_homePageTag, m_homePage, !version.homepage.isEmpty()},
    };
    for (const auto& row : optional) {
        row.tag->setVisible(row.shown);
        row.value->setVisible(row.shown);
    }
}
