/*
 * Answers the cloud protocol over HTTP on a thread of its own, from accounts, devices and update
 * offers kept in memory. start() launches run(), which registers the paths and spins an event
 * loop; serve() logs a request, waits in holdAnswer() if a delay is set, and lets answerFor()
 * choose the answer. The test-facing setters and the service thread share this state through
 * mutex_. stop() sets a flag that both the loop and a held answer watch, then joins the thread.
 */
#include "cloudservice.h"

#include "rqcloudwire.h"

#include <QEventLoop>
#include <QHostAddress>
#include <QHttpServer>
#include <QHttpServerRequest>
#include <QHttpServerResponse>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <nlohmann/json.hpp>
#include <optional>

using nlohmann::json;

namespace {

// How often the service's loop looks whether it is asked to stop.
constexpr int kStopWatchMs = 20;

// A text field of a request: a string without zero bytes of at most width bytes.
bool text(const json& object, const char* key, size_t width, std::string& out)
{
    const auto it = object.find(key);
    if (it == object.end() || !it->is_string())
        return false;
    out = it->get<std::string>();
    // The value is copied out before this check, so out can hold a rejected text when the result
    // is false.
    return out.size() <= width && out.find('\0') == std::string::npos;
}

// "1.20.3.7" as numbers; the empty text is no version at all (older than any).
std::optional<std::vector<unsigned long>> versionNumbers(const std::string& version)
{
    std::vector<unsigned long> numbers;
    if (version.empty())
        return numbers;
    size_t begin = 0;
    while (true) {
        // The last part has no point after it; min() turns the npos of that search into the text's
        // end, which also ends the loop.
        const size_t end = std::min(version.find('.', begin), version.size());
        const std::string part = version.substr(begin, end - begin);
        // Nine digits at most keep std::stoul within range. An empty part refuses texts such as
        // "1..2" and "1.".
        if (part.empty() || part.size() > 9 ||
            !std::all_of(part.begin(), part.end(), [](char c) { return c >= '0' && c <= '9'; }))
            return std::nullopt;
        numbers.push_back(std::stoul(part));
        if (end == version.size())
            return numbers;
        begin = end + 1;
    }
}

bool isNewer(std::vector<unsigned long> offered, std::vector<unsigned long> running)
{
    // The shorter version is padded with zeros, so 1.2 equals 1.2.0. Parts compare as numbers from
    // the left, so 1.10 is newer than 1.9.
    const size_t length = std::max(offered.size(), running.size());
    offered.resize(length);
    running.resize(length);
    return offered > running;
}

} // namespace

CloudService::CloudService() : protocolVersion_(rqwire::kProtocolVersion) {}

CloudService::~CloudService()
{
    // The service thread uses this object's members, and destroying a thread that is still
    // joinable terminates the program, so it has to be joined first.
    stop();
}

int CloudService::start(const QString& address, int port)
{
    // A second start while the service runs changes nothing and returns the port already in use,
    // whatever address and port it asks for.
    if (thread_.joinable())
        return port_;
    {
        std::lock_guard lock(mutex_);
        // Clears the flag an earlier stop() left set; otherwise the new loop would quit at its
        // first timer tick.
        stopping_ = false;
    }
    std::promise<int> listening;
    std::future<int> bound = listening.get_future();
    thread_ = std::thread([this, address, port, &listening] { run(address, port, listening); });
    // Blocks until run() has tried to listen, so a port returned here is one the server already
    // listens on.
    port_ = bound.get();
    // On failure run() returns without entering its loop. Joining here leaves the thread
    // unjoinable, which lets a later start() try again.
    if (port_ == 0)
        thread_.join();
    return port_;
}

void CloudService::run(const QString& address, int port, std::promise<int>& listening)
{
    // The loop gives this thread its event dispatcher, which the server's sockets need.
    QEventLoop loop;
    QHttpServer server;
    // Each handler carries the path it was registered for, so answerFor() compares that constant
    // and not the URL the client sent.
    const auto route = [this, &server](const char* path, QHttpServerRequest::Method method) {
        server.route(path, method, [this, path](const QHttpServerRequest& request) {
            return serve(request, path);
        });
    };
    route(rqwire::kPathHello, QHttpServerRequest::Method::Get);
    for (const char* path :
         {rqwire::kPathDeviceList, rqwire::kPathDeviceAdd, rqwire::kPathDeviceChange,
          rqwire::kPathDeviceDelete, rqwire::kPathUpdateCheck})
        route(path, QHttpServerRequest::Method::Post);
    // The range is checked before the narrowing cast, which would turn 70000 into 4464. Port 0
    // asks for any free port, while a result of 0 means failure.
    const int bound = port < 0 || port > 65535
                          ? 0
                          : server.listen(QHostAddress(address), static_cast<quint16>(port));
    // The loop looks for the stop itself: a call queued from the stopping thread would be made
    // there and freed here, a handover the thread checker cannot see.
    QTimer stopWatch;
    QObject::connect(&stopWatch, &QTimer::timeout, &loop, [this, &loop] {
        std::lock_guard lock(mutex_);
        if (stopping_)
            loop.quit();
    });
    stopWatch.start(kStopWatchMs);
    listening.set_value(bound);
    if (bound != 0)
        loop.exec();
}

void CloudService::stop()
{
    // Makes a repeated stop, or one after a failed start, do nothing.
    if (!thread_.joinable())
        return;
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    // A held answer blocks the service thread itself, so without this wake-up the join would last
    // until the delay ran out.
    wake_.notify_all();
    thread_.join();
    port_ = 0;
}

int CloudService::port() const
{
    return port_;
}

void CloudService::addAccount(const std::string& name, const std::string& password)
{
    std::lock_guard lock(mutex_);
    // For a name already known this replaces the password and keeps the account's devices.
    accounts_[name].password = password;
}

bool CloudService::addDevice(const std::string& account, const Device& device)
{
    std::lock_guard lock(mutex_);
    const auto it = accounts_.find(account);
    if (it == accounts_.end())
        return false;
    it->second.devices.push_back(device);
    return true;
}

std::vector<CloudService::Device> CloudService::devices(const std::string& account) const
{
    std::lock_guard lock(mutex_);
    const auto it = accounts_.find(account);
    return it == accounts_.end() ? std::vector<Device>{} : it->second.devices;
}

void CloudService::setUpdateOffer(const std::string& product, const UpdateOffer& offer)
{
    std::lock_guard lock(mutex_);
    offers_[product] = offer;
}

void CloudService::setAnswerDelay(int ms)
{
    {
        std::lock_guard lock(mutex_);
        delayMs_ = ms;
        // Answers being held compare this counter with the value they saw on entry. A change lets
        // them go, while later answers read the new count and wait the new delay.
        ++releaseCount_;
    }
    wake_.notify_all();
}

void CloudService::setRawAnswer(int status, const std::string& body)
{
    std::lock_guard lock(mutex_);
    rawSet_ = true;
    raw_ = {status, body};
}

void CloudService::clearRawAnswer()
{
    std::lock_guard lock(mutex_);
    rawSet_ = false;
}

void CloudService::setProtocolVersion(int version)
{
    std::lock_guard lock(mutex_);
    protocolVersion_ = version;
}

std::vector<std::string> CloudService::requestTargets() const
{
    std::lock_guard lock(mutex_);
    return targets_;
}

std::vector<std::string> CloudService::requestBodies() const
{
    std::lock_guard lock(mutex_);
    return bodies_;
}

QHttpServerResponse CloudService::serve(const QHttpServerRequest& request, const char* path)
{
    const std::string body = request.body().toStdString();
    {
        std::lock_guard lock(mutex_);
        const QUrl url = request.url();
        // Logged before the answer is held, so a caller can see a request while its answer still
        // waits. Target and body are added under one lock and keep the same index in both lists.
        targets_.push_back(
            url.path(QUrl::FullyEncoded).toStdString() +
            (url.hasQuery() ? "?" + url.query(QUrl::FullyEncoded).toStdString() : std::string()));
        bodies_.push_back(body);
    }
    // The answer is worked out after the wait, so it reflects whatever was set or added meanwhile.
    holdAnswer();
    const Answer answer = answerFor(path, body);
    return QHttpServerResponse(QByteArrayLiteral("application/json"),
                               QByteArray::fromStdString(answer.body),
                               static_cast<QHttpServerResponse::StatusCode>(answer.status));
}

void CloudService::holdAnswer()
{
    std::unique_lock lock(mutex_);
    if (delayMs_ <= 0 || stopping_)
        return;
    const uint64_t released = releaseCount_;
    // The wait releases the mutex, which lets the setters and stop() run. The predicate keeps a
    // spurious wake-up from ending the delay early.
    wake_.wait_for(lock, std::chrono::milliseconds(delayMs_),
                   [&] { return stopping_ || releaseCount_ != released; });
}

namespace {

// Reads a device from a request; valid tells whether the result may be used. The serial must not
// be empty, while the other texts may be. Address and port are required when full is set, as for
// an addition, and are ignored for a change.
CloudService::Device deviceFrom(const json& device, bool full, bool& valid)
{
    CloudService::Device d;
    valid = device.is_object() && text(device, "serial", rqwire::kSerialWidth, d.serial) &&
            !d.serial.empty() && text(device, "name", rqwire::kNameWidth, d.name) &&
            text(device, "user", rqwire::kUserWidth, d.user) &&
            text(device, "password", rqwire::kPasswordWidth, d.password);
    if (valid && full)
        valid = text(device, "address", rqwire::kAddressWidth, d.address) &&
                text(device, "port", rqwire::kPortWidth, d.port);
    return d;
}

} // namespace

CloudService::Answer CloudService::answerFor(const std::string& path, const std::string& body)
{
    const auto refuse = [](int status, const char* word) {
        return Answer{status, json{{"error", word}}.dump()};
    };
    // Held until the answer is complete. The helpers called below touch accounts_ and offers_
    // without locking, and must not lock this non-recursive mutex themselves; it also keeps the
    // owner pointer valid.
    std::lock_guard lock(mutex_);
    // The fixed answer comes before any look at the path or body, so it replaces even the hello
    // answer and refusals.
    if (rawSet_)
        return raw_;
    if (path == rqwire::kPathHello)
        return {200, json{{"protocol", protocolVersion_}, {"service", "devsim"}}.dump()};

    // With exceptions turned off a broken body yields a discarded value, which is not an object
    // and gets the 400 below.
    const json request = json::parse(body, nullptr, false);
    if (!request.is_object())
        return refuse(400, rqwire::kErrBadRequest);
    // Update checks need no account, so they branch off before the user and password are looked
    // at.
    if (path == rqwire::kPathUpdateCheck)
        return checkUpdate(request);
    Answer refused;
    Account* owner = account(request, refused);
    if (!owner)
        return refused;
    if (path == rqwire::kPathDeviceList)
        return listDevices(*owner);
    if (path == rqwire::kPathDeviceAdd)
        return addDeviceRequest(*owner, request);
    if (path == rqwire::kPathDeviceChange)
        return changeDevice(*owner, request);
    // Of the paths registered in run(), only the deletion is left here.
    return deleteDevice(*owner, request);
}

// Missing or overlong credentials give 400, an unknown user 404 and a wrong password 401. The
// pointer leads into accounts_, so it is good only while the caller holds the mutex.
CloudService::Account* CloudService::account(const json& request, Answer& refused)
{
    std::string user, password;
    if (!text(request, "user", 64, user) || !text(request, "password", 64, password)) {
        refused = {400, json{{"error", rqwire::kErrBadRequest}}.dump()};
        return nullptr;
    }
    const auto it = accounts_.find(user);
    if (it == accounts_.end()) {
        refused = {404, json{{"error", rqwire::kErrNoSuchUser}}.dump()};
        return nullptr;
    }
    if (it->second.password != password) {
        refused = {401, json{{"error", rqwire::kErrWrongPassword}}.dump()};
        return nullptr;
    }
    return &it->second;
}

CloudService::Answer CloudService::listDevices(const Account& owner) const
{
    json list = json::array();
    // The list leaves out address and port, though an addition has to bring them.
    for (const Device& d : owner.devices)
        list.push_back(
            {{"serial", d.serial}, {"name", d.name}, {"user", d.user}, {"password", d.password}});
    return {200, json{{"devices", list}}.dump()};
}

CloudService::Answer CloudService::addDeviceRequest(Account& owner, const json& request)
{
    bool valid = false;
    const auto it = request.find("device");
    const Device device = it == request.end() ? Device{} : deviceFrom(*it, true, valid);
    if (!valid)
        return {400, json{{"error", rqwire::kErrBadRequest}}.dump()};
    // A serial is unique over all accounts, not just the owner's: a device held by another account
    // is refused with 409 too.
    for (const auto& [name, other] : accounts_) {
        for (const Device& d : other.devices) {
            if (d.serial == device.serial)
                return {409, json{{"error", rqwire::kErrDeviceExists}}.dump()};
        }
    }
    owner.devices.push_back(device);
    return {200, "{}"};
}

CloudService::Answer CloudService::changeDevice(Account& owner, const json& request)
{
    bool valid = false;
    const auto it = request.find("device");
    const Device change = it == request.end() ? Device{} : deviceFrom(*it, false, valid);
    if (!valid)
        return {400, json{{"error", rqwire::kErrBadRequest}}.dump()};
    // The serial finds the device and cannot itself be changed. The stored address and port stay
    // as they were.
    for (Device& d : owner.devices) {
        if (d.serial == change.serial) {
            d.name = change.name;
            d.user = change.user;
            d.password = change.password;
            return {200, "{}"};
        }
    }
    return {404, json{{"error", rqwire::kErrNoSuchDevice}}.dump()};
}

CloudService::Answer CloudService::deleteDevice(Account& owner, const json& request)
{
    std::string serial;
    if (!text(request, "serial", rqwire::kSerialWidth, serial) || serial.empty())
        return {400, json{{"error", rqwire::kErrBadRequest}}.dump()};
    const auto it = std::find_if(owner.devices.begin(), owner.devices.end(),
                                 [&](const Device& d) { return d.serial == serial; });
    if (it == owner.devices.end())
        return {404, json{{"error", rqwire::kErrNoSuchDevice}}.dump()};
    owner.devices.erase(it);
    return {200, "{}"};
}

CloudService::Answer CloudService::checkUpdate(const json& request) const
{
    std::string product, version;
    const auto onlyNewer = request.find("onlyNewer");
    // A missing, overlong or malformed version becomes no value and is refused below. An empty
    // version is accepted as an empty list of numbers.
    const auto running = text(request, "version", rqwire::kVersionWidth, version)
                             ? versionNumbers(version)
                             : std::nullopt;
    if (!text(request, "product", 64, product) || !running || onlyNewer == request.end() ||
        !onlyNewer->is_boolean())
        return {400, json{{"error", rqwire::kErrBadRequest}}.dump()};

    json answer{{"offered", false}, {"version", ""}, {"updateText", ""}, {"description", ""}};
    const auto offer = offers_.find(product);
    if (offer != offers_.end()) {
        const auto offered = versionNumbers(offer->second.version);
        // An offer whose own version is not numeric counts as no offer. Without onlyNewer an equal
        // or older version is offered as well.
        if (offered && (!onlyNewer->get<bool>() || isNewer(*offered, *running)))
            answer = {{"offered", true},
                      {"version", offer->second.version},
                      {"updateText", offer->second.updateText},
                      {"description", offer->second.description}};
    }
    return {200, answer.dump()};
}
