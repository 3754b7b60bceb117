// The about box: the product's logo, name, version, release date, support address and home
// page from the program's version file; rows without a value are left out.
#pragma once

#include <QDialog>

struct AppVersionRecord;
class QLabel;

class CAboutDialog : public QDialog
{
    Q_OBJECT

public:
    // Shows the program's own version record.
    explicit CAboutDialog(QWidget* parent = nullptr);
    CAboutDialog(const AppVersionRecord& version, QWidget* parent = nullptr);

private:
    void buildForm();
    void fill(const AppVersionRecord& version);

    QLabel* m_logo = nullptr;
    QLabel* m_nameTag = nullptr;
    QLabel* m_name = nullptr;
    QLabel* m_versionTag = nullptr;
    QLabel* m_version = nullptr;
    QLabel* m_releaseDateTag = nullptr;
    QLabel* m_releaseDate = nullptr;
    QLabel* m_emailTag = nullptr;
    QLabel* m_email = nullptr;
    QLabel* m_homePageTag = nullptr;
    QLabel* m_homePage = nullptr;
};
