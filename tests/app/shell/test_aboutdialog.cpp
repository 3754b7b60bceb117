// The about box: rows from the version file, the empty ones left out.
#include "caboutdialog.h"
#include "cappversioninfo.h"
#include "skinhome.h"

#include <QCoreApplication>
#include <QLabel>
#include <QSettings>

namespace {

// Checks the about box from the file up: each test writes a version.txt into the temporary home,
// reads it back as a version record and builds the box from that record. The box is then shown and
// the rows left visible are compared as text. The base fixture loads the default skin first, and
// the expected home page link takes its colour from that skin.
class AboutDialog : public SkinHome
{
protected:
    AppVersionRecord versionFile(const QList<QPair<QString, QString>>& keys)
    {
        const QString path = m_home.filePath(QStringLiteral("version.txt"));
        {
            // The inner scope ends the settings object, which writes its keys to disk, before the
            // file is read back. With no keys nothing is written, so an empty list stands for a
            // missing file.
            QSettings file(path, QSettings::IniFormat);
            for (const auto& key : keys)
                file.setValue(key.first, key.second);
        }
        return CAppVersionInfo::readVersionFile(path);
    }

    static QLabel* label(const CAboutDialog& box, const char* name)
    {
        return box.findChild<QLabel*>(QLatin1String(name));
    }

    // The rows a user sees, as "tag value".
    static QStringList shownRows(const CAboutDialog& box)
    {
        const char* rows[][2] = {{"label", "labelName"},
                                 {"labelVersionTag", "labelVersion"},
                                 {"labelReleaseDateTag", "labelReleaseDate"},
                                 {"labelEmailTag", "labelEmail"},
                                 {"labelHomePageTag", "labelHomePage"}};
        QStringList shown;
        for (const auto& row : rows) {
            QLabel* tag = label(box, row[0]);
            QLabel* value = label(box, row[1]);
            EXPECT_EQ(tag->isVisible(), value->isVisible()) << row[0];
            // A child counts as visible only while its window is shown, so callers must show the
            // box first or the list comes back empty.
            if (tag->isVisible())
                shown << tag->text() + QLatin1Char(' ') + value->text();
        }
        return shown;
    }
};

TEST_F(AboutDialog, AFullVersionFileFillsEveryRow)
{
    const AppVersionRecord version =
        versionFile({{"info/appname", "ULP"},
                     {"info/version", "V2.1.0.3.7"},
                     {"info/releasedate", "20260315"},
                     {"info/email", "support@example.org"},
                     {"info/homepage", "https://example.org/ulp?a=1&b=2"}});
    CAboutDialog box(version);
    box.show();
    EXPECT_EQ(box.objectName(), "CAboutDialog");
    EXPECT_EQ(box.size(), QSize(316, 279));
    // Equal least and greatest sizes mean the user cannot resize the box.
    EXPECT_EQ(box.minimumSize(), box.maximumSize());
    EXPECT_EQ(box.windowTitle(), QCoreApplication::applicationName());
    EXPECT_FALSE(box.windowFlags() & Qt::WindowContextHelpButtonHint);
    EXPECT_FALSE(label(box, "labelLogo")->pixmap().isNull());
    // The home page value is rich text, so the "&" in "a=1&b=2" must appear as "&amp;" in both the
    // link target and its caption.
    EXPECT_EQ(shownRows(box),
              QStringList({"Name: ULP", "Version: V2.1.0.3.7", "Release Date: 20260315",
                           "Email: support@example.org",
                           "HomePage: <a href=\"https://example.org/ulp?a=1&amp;b=2\" "
                           "style=\"color:" +
                               skinColor(SkinColorKey::StaticText).name() +
                               ";\">https://example.org/ulp?a=1&amp;b=2</a>"}));
    EXPECT_TRUE(label(box, "labelHomePage")->openExternalLinks());
    EXPECT_TRUE(label(box, "labelEmail")->textInteractionFlags() & Qt::TextSelectableByMouse);
}

TEST_F(AboutDialog, EmptyOrUnreadableValuesHideTheirRows)
{
    const struct
    {
        const char* name;
        QList<QPair<QString, QString>> keys;
        // The name row stays even without a name: the tag "Name:", the joining space and an empty
        // value give "Name: ".
        QStringList rows;
    } cases[] = {
        {"name only", {{"info/appname", "ULP"}}, {"Name: ULP"}},
        {"date not yyyyMMdd",
         {{"info/appname", "ULP"},
          {"info/version", "V1.0.0.0.1"},
          {"info/releasedate", "2026-3-15"}},
         {"Name: ULP", "Version: V1.0.0.0.1"}},
        {"no version file", {}, {"Name: "}},
    };
    for (const auto& c : cases) {
        // Settings merge into an existing file, so without this the last case would still read the
        // name and version written by the case before it.
        QFile::remove(m_home.filePath(QStringLiteral("version.txt")));
        CAboutDialog box(versionFile(c.keys));
        box.show();
        EXPECT_EQ(shownRows(box), c.rows) << c.name;
        EXPECT_TRUE(label(box, "labelLogo")->isVisible()) << c.name;
        EXPECT_FALSE(label(box, "labelLogo")->pixmap().isNull()) << c.name;
    }
}

} // namespace
