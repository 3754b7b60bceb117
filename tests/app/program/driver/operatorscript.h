// An operator's first session with the program: logs in, lets the first-run wizard add the
// devices the LAN search finds, opens every function of the home page, then in Device Config
// binds each device in turn and opens every configuration function its panel shows that no
// device before it showed; or, asked to, searches a device's records on the playback page, or
// lists a device's local recordings and the record disks ticked. Each finding goes to the report
// as it is made:
//     step    <name> ok|failed <detail>
//     home    <function> page|nothing <page class, or the tip shown>
//     device  <name> bound|unbound <functions shown, or why>
//     config  <function> page|nothing|nobutton <device> <page class, or the tip shown>
//     box     <what a dialog left open said>
//     map     <step> <scene point the map view shows in its middle, as x,y>
//     done
#pragma once

#include <QString>
#include <QStringList>
#include <functional>

class GuiThread;
class QWidget;
class Report;

class OperatorScript
{
public:
    struct Settings
    {
        QString user;
        QString password;
        // Names in the device tree, bound in this order.
        QStringList devices;
        // A folder for a picture of the main window per page opened; empty for none.
        QString shots;
        // When set, the session searches the records of this device's first channel on the
        // playback page instead of opening every function, and presses Search once the file
        // searchGo exists:
        //     search  ready|waiting|ended <what the note under the record panels says>
        QString searchDevice;
        QString searchGo;
        // When set, the session edits the first map instead: zooms in, enters edit mode, drags
        // the first marker, leaves edit mode and presses the pad's up arrow, reporting the
        // map's middle after each step:
        //     map     zoomed|dragged|left|up <x,y>
        bool editMap = false;
        // When set, the session, without the wizard, searches today's local recordings of this
        // device's first two channels on the playback page and reports each one listed, then
        // reports the disks the record settings page shows ticked:
        //     record  <channel> <begin> <end>
        //     disks   <ticked disk>...
        QString localRecords;
    };

    OperatorScript(GuiThread& gui, Report& report, Settings settings);

    // Runs the session on the calling thread, which is not the application's, and ends with
    // the main window closed.
    void run();

private:
    bool logIn();
    bool finishWizard();
    void openHomeFunctions();
    void openConfigFunctions();
    void searchRecords();
    void checkLocalRecords();
    void editMap();
    bool openDeviceConfig();
    bool bind(const QString& device);
    void visit(const QString& function, const QString& device);
    void backToPanel();
    bool goHome();
    void quit();

    // Clicks what find returns now, without waiting for what the click starts; false when it
    // finds nothing.
    bool press(const std::function<QWidget*()>& find);
    // Answers a dialog left open with Escape and notes what it said.
    void dismissDialog();
    void shoot(const QString& kind, const QString& name);
    bool step(const QString& name, bool ok, const QString& detail);

    GuiThread& m_gui;
    Report& m_report;
    Settings m_settings;
    int m_shots = 0;
};
