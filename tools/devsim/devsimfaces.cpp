/*
 * Runs all the simulated services of one parsed configuration as a unit. start() brings up the
 * devices, fills their recordings and logs, then starts the cameras, the cloud service and finally
 * the alarm schedule. A camera or cloud service that cannot start takes down what already runs.
 * Planned alarms and commands from callers both go through raise(), which translates them for the
 * target device.
 */
#include "devsimfaces.h"

// The parameter json is moved from first, so the later members read m_json instead; this relies on
// m_json being declared before them.
DevSimFaces::DevSimFaces(DevSimJson json, AlarmScheduler::Clock clock)
    : m_json(std::move(json)), m_devices(m_json.config),
      m_schedule(m_json.alarms, std::move(clock), [this](const DevSimAlarmPlan& plan, bool on) {
          raise({plan.device, plan.kind, plan.channel, on});
      })
{}

DevSimFaces::~DevSimFaces()
{
    stop();
}

bool DevSimFaces::start(std::string* error)
{
    if (!m_devices.start(error))
        return false;
    // Must follow the start of the devices: their record store exists only from then on.
    addRecordings(m_devices, m_json.recordings);
    addLogs(m_devices, m_json.logs);
    for (const devsim::OnvifSimConfig& config : m_json.onvifCameras) {
        auto camera = std::make_unique<devsim::OnvifDeviceSim>(config);
        if (!camera->start()) {
            *error = "onvif camera " + std::to_string(m_cameras.size()) + ": cannot start";
            // The port is named only when the configuration fixed one.
            if (config.httpPort != 0)
                *error += " on port " + std::to_string(config.httpPort);
            stop();
            return false;
        }
        m_cameras.push_back(std::move(camera));
    }
    if (m_json.cloud) {
        m_cloud = std::make_unique<CloudService>();
        for (const DevSimCloudAccount& account : m_json.cloud->accounts) {
            m_cloud->addAccount(account.name, account.password);
            for (const CloudService::Device& device : account.devices)
                m_cloud->addDevice(account.name, device);
        }
        const QString address = QString::fromStdString(m_json.config.listenAddress);
        if (m_cloud->start(address, m_json.cloud->port) == 0) {
            *error = "cloud: cannot listen on " + m_json.config.listenAddress + ":" +
                     std::to_string(m_json.cloud->port);
            stop();
            return false;
        }
    }
    m_schedule.start();
    return true;
}

void DevSimFaces::stop()
{
    // The schedule goes first, since its callback reaches m_devices through raise(). start() also
    // calls this when only some of the faces run.
    m_schedule.stop();
    m_cloud.reset();
    m_cameras.clear();
    m_devices.stop();
}

void DevSimFaces::raise(const DevSimAlarmCommand& command)
{
    // A stall is no alarm record: kind and channel are ignored, and on holds the device's answers
    // until a command with on false releases them.
    if (command.stall) {
        m_devices.holdAnswers(command.device, command.on);
        return;
    }
    // The index is not checked here, so the caller must pass one that the configuration has.
    const DevSimDevice& device = m_json.config.devices[size_t(command.device)];
    m_devices.raiseAlarm(command.device, command.channel, alarmEvent(device, command.kind),
                         alarmState(command.kind, command.on));
}

std::string DevSimFaces::listening() const
{
    std::string lines;
    const auto line = [&lines](const std::string& what, int port) {
        lines += what + " port " + std::to_string(port) + "\n";
    };
    for (size_t i = 0; i < m_json.config.devices.size(); ++i)
        line("device " + std::to_string(i), m_devices.devicePort(int(i)));
    line("relay", m_devices.relayPort());
    line("search", m_devices.searchPort());
    for (size_t i = 0; i < m_cameras.size(); ++i) {
        const std::string camera = "onvif " + std::to_string(i);
        line(camera, m_cameras[i]->httpPort());
        line(camera + " discovery", m_cameras[i]->discoveryPort());
        line(camera + " rtsp", m_cameras[i]->rtspPort());
    }
    if (m_cloud)
        line("cloud", m_cloud->port());
    return lines;
}
