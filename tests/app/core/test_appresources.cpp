// Where the program finds its own files: beside the executable whatever the home folder, unless
// the home holds its own; and which are missing from both.
#include "apphome.h"
#include "cappresources.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class AppResourcesTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_home.isValid() && m_program.isValid());
        // A fresh home, as a user's ULP_HOME: no program files in it.
        for (const char* linked : {"skin", "sound", "translations"})
            QFile::remove(m_home.filePath(linked));
        CAppResources::setProgramFolder(m_program.path());
    }

    void TearDown() override { CAppResources::setProgramFolder(QString()); }

    AppHome m_home;
    QTemporaryDir m_program;
};

} // namespace

TEST_F(AppResourcesTest, AFreshHomeUsesTheProgramsFiles)
{
    ASSERT_TRUE(QDir(m_program.path()).mkpath("skin/default"));
    EXPECT_EQ(CAppResources::path("skin"), m_program.filePath("skin"));
    EXPECT_EQ(CAppResources::path("version.txt"), m_program.filePath("version.txt"));
}

TEST_F(AppResourcesTest, AHomesOwnFolderTakesThePlaceOfTheProgramsOne)
{
    ASSERT_TRUE(QDir(m_program.path()).mkpath("skin/default"));
    ASSERT_TRUE(QDir(m_home.path()).mkpath("skin/mine"));
    EXPECT_EQ(CAppResources::path("skin"), m_home.filePath("skin"));
    EXPECT_EQ(CAppResources::path("sound"), m_program.filePath("sound"));
}

TEST_F(AppResourcesTest, MissingNamesWhatIsInNeitherPlace)
{
    EXPECT_EQ(CAppResources::missing(), QStringList({"skin", "sound", "translations"}));
    ASSERT_TRUE(QDir(m_program.path()).mkpath("skin"));
    ASSERT_TRUE(QDir(m_home.path()).mkpath("translations"));
    EXPECT_EQ(CAppResources::missing(), QStringList{"sound"});
}
