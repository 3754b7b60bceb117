// devsim's cloud face: plays the cloud service of docs/cloud-protocol.md on its own thread, with
// accounts and passwords, each account's devices and update offers, for tests (in-process,
// port 0) and demos. It can be told to answer slowly or with a fixed (broken) answer.
#pragma once

#include <QString>
#include <condition_variable>
#include <cstdint>
#include <future>
#include <map>
#include <mutex>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <thread>
#include <vector>

class QHttpServerRequest;
class QHttpServerResponse;

class CloudService
{
public:
    struct Device
    {
        std::string serial;
        std::string name;
        std::string user;
        std::string password;
        std::string address;
        std::string port;
    };

    struct UpdateOffer
    {
        std::string version; // numbers joined by points
        std::string updateText;
        std::string description;
    };

    CloudService();
    ~CloudService();
    CloudService(const CloudService&) = delete;
    CloudService& operator=(const CloudService&) = delete;

    // Listens on address:port (0 for any free port); the port listened on, or 0 on failure.
    int start(const QString& address = QStringLiteral("127.0.0.1"), int port = 0);
    // Stops listening and ends the service thread; answers held back go out at once.
    void stop();
    int port() const;

    void addAccount(const std::string& name, const std::string& password);
    // False when the account does not exist.
    bool addDevice(const std::string& account, const Device& device);
    std::vector<Device> devices(const std::string& account) const;
    void setUpdateOffer(const std::string& product, const UpdateOffer& offer);

    // Every later answer waits this long first; a new value also lets held answers go.
    void setAnswerDelay(int ms);
    // Every later answer is this status and body, whatever was asked, until cleared.
    void setRawAnswer(int status, const std::string& body);
    void clearRawAnswer();
    // The protocol version the hello answer announces.
    void setProtocolVersion(int version);

    // Requests seen so far: the target (path and query) and the body of each.
    std::vector<std::string> requestTargets() const;
    std::vector<std::string> requestBodies() const;

private:
    struct Account
    {
        std::string password;
        std::vector<Device> devices;
    };
    struct Answer
    {
        int status = 200;
        std::string body;
    };

    // The service thread: listens, reports the port, and answers until told to quit.
    void run(const QString& address, int port, std::promise<int>& listening);
    QHttpServerResponse serve(const QHttpServerRequest& request, const char* path);
    void holdAnswer();
    Answer answerFor(const std::string& path, const std::string& body);
    Answer listDevices(const Account& account) const;
    Answer addDeviceRequest(Account& account, const nlohmann::json& request);
    Answer changeDevice(Account& account, const nlohmann::json& request);
    Answer deleteDevice(Account& account, const nlohmann::json& request);
    Answer checkUpdate(const nlohmann::json& request) const;
    // The account a request names, or null with the refusal in refused.
    Account* account(const nlohmann::json& request, Answer& refused);

    // A plain thread, joined on stop, so that whatever it allocated is known gone with it.
    std::thread thread_;
    int port_ = 0;

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::map<std::string, Account> accounts_;
    std::map<std::string, UpdateOffer> offers_;
    int delayMs_ = 0;
    uint64_t releaseCount_ = 0;
    bool stopping_ = false;
    bool rawSet_ = false;
    Answer raw_;
    int protocolVersion_;
    std::vector<std::string> targets_;
    std::vector<std::string> bodies_;
};
