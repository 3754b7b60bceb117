// Cloud replies as the cloud client reads them: the hello, the device list, the answers of the
// calls that change an account, and the update offer, each under the statuses the service sends.
// A reply that fails leaves the caller's record as it was.
#include "cloudanswer.h"
#include "cloudservice.h"
#include "fuzztarget.h"
#include "rqcloudwire.h"
#include "seedexchange.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// Chosen by the input's first byte modulo CallCount, so CallCount has to stay last, and reordering
// or adding calls changes what saved inputs mean.
enum Call : uint8_t
{
    Hello,
    DeviceList,
    Done,
    Update,
    CallCount,
};

// What the service answers with; the input's second byte picks one.
constexpr std::array<long, 8> kStatuses = {200, 400, 401, 404, 409, 503, 500, 302};

// Aborting makes the fuzzer treat the misreading as a crash and keep the input.
void check(bool ok, const char* what)
{
    if (!ok) {
        std::fprintf(stderr, "cloud reply misread: %s\n", what);
        std::abort();
    }
}

// Fills every byte with a nonzero pattern, so that even a write of zeros shows up in a later
// memcmp. Record has to be a plain type that may be set bytewise.
template <typename Record> Record filled()
{
    Record r;
    std::memset(&r, 0x5a, sizeof r);
    return r;
}

// Builds what the target takes apart: DeviceList with status 404 becomes the bytes 1 and 3, then
// the body. A status that is not in the table ends up at the last index, 7.
std::string seed(Call call, long status, const std::string& body)
{
    size_t index = 0;
    while (index + 1 < kStatuses.size() && kStatuses[index] != status)
        ++index;
    return std::string{char(call), char(index)} + body;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The call and the status take one byte each; the body may be empty.
    if (size < 2)
        return 0;
    CloudReply reply;
    // The modulo makes every byte value usable: 11 picks index 3, which is 404.
    reply.status = kStatuses[data[1] % kStatuses.size()];
    reply.body.assign(reinterpret_cast<const char*>(data + 2), size - 2);
    switch (data[0] % CallCount) {
    case Hello:
        cloudanswer::hello(reply);
        break;
    case DeviceList: {
        const CloudDeviceEntry untouched = filled<CloudDeviceEntry>();
        // The list has exactly the size that the count is checked against, and each entry starts
        // with the pattern.
        std::vector<CloudDeviceEntry> list(RQCLOUD_MAX_DEVICES, untouched);
        const int count = cloudanswer::deviceList(reply, list.data());
        check(count <= RQCLOUD_MAX_DEVICES, "more entries than the list holds");
        // A negative count is a failure and is raised to 0, so then the whole list must be
        // untouched.
        for (size_t i = size_t(std::max(count, 0)); i < list.size(); ++i)
            check(std::memcmp(&list[i], &untouched, sizeof untouched) == 0,
                  "an entry beyond the count written");
        for (int i = 0; i < count; ++i)
            check(list[size_t(i)].CloudID[0] != '\0', "an entry without a serial");
        break;
    }
    case Done:
        cloudanswer::done(reply);
        break;
    case Update: {
        const CloudUpdateAnswer untouched = filled<CloudUpdateAnswer>();
        CloudUpdateAnswer answer = untouched;
        // A negative return is a failure and must leave the pattern in place; otherwise Result has
        // to be one of two values, which the pattern is not.
        if (cloudanswer::update(reply, &answer) < 0)
            check(std::memcmp(&answer, &untouched, sizeof answer) == 0,
                  "a failed offer changed the answer");
        else
            check(answer.Result == 0 || answer.Result == 1, "an offer flag other than 0 or 1");
        break;
    }
    default:
        break;
    }
    return 0;
}

std::vector<std::string> ulpFuzzSeeds()
{
    seedexchange::ensureApplication();
    CloudService service;
    service.addAccount("alice", "secret");
    service.addDevice("alice", {"SN001", "Gate", "admin", "p1", "10.0.0.2", "34567"});
    // This device has texts of the full field width and an empty address and port, so the recorded
    // list holds both extremes.
    service.addDevice("alice",
                      {std::string(rqwire::kSerialWidth, 'S'), std::string(rqwire::kNameWidth, 'N'),
                       std::string(rqwire::kUserWidth, 'u'),
                       std::string(rqwire::kPasswordWidth, 'p'), "", ""});
    service.setUpdateOffer("1", {"1.20.4.0", "ULP-1.20.4.0.run", "Fixes and a new player."});
    const int port = service.start();
    // Without a running service there is nothing to record, and the target starts with no seeds.
    if (port <= 0)
        return {};
    const auto url = [port](const char* path) {
        return QByteArray("http://127.0.0.1:") + QByteArray::number(port) + path;
    };
    std::vector<std::string> out;
    // Sends one request to the service and keeps the status and body it really gave. A null json
    // passes no body at all, as opposed to an empty one.
    const auto ask = [&](Call call, const char* path, const char* json) {
        const QByteArray body(json);
        const seedexchange::Reply r =
            seedexchange::exchange(url(path), "application/json", json ? &body : nullptr);
        out.push_back(seed(call, r.status, r.body));
    };
    ask(Hello, rqwire::kPathHello, nullptr);
    ask(DeviceList, rqwire::kPathDeviceList, R"({"user":"alice","password":"secret"})");
    // The same list request with a wrong password, and next for an account that was never added,
    // to record the refusals.
    ask(DeviceList, rqwire::kPathDeviceList, R"({"user":"alice","password":"wrong"})");
    ask(DeviceList, rqwire::kPathDeviceList, R"({"user":"nobody","password":"x"})");
    ask(Done, rqwire::kPathDeviceAdd,
        R"({"user":"alice","password":"secret","device":{"serial":"SN100","name":"Door",)"
        R"("address":"10.254.254.254","port":"34567","user":"admin","password":"pw"}})");
    // SN001 already belongs to alice, unlike SN100 above, so this records an attempt to add a
    // serial twice.
    ask(Done, rqwire::kPathDeviceAdd,
        R"({"user":"alice","password":"secret","device":{"serial":"SN001","name":"Door",)"
        R"("address":"10.254.254.254","port":"34567","user":"admin","password":"pw"}})");
    // SN9 was never added, and the change request after it carries neither a password nor a
    // device.
    ask(Done, rqwire::kPathDeviceDelete, R"({"user":"alice","password":"secret","serial":"SN9"})");
    ask(Done, rqwire::kPathDeviceChange, R"({"user":"alice"})");
    ask(Update, rqwire::kPathUpdateCheck,
        R"({"product":"1","build":"2015-06-23-15","version":"1.20.3.7","onlyNewer":true})");
    // The offer was set for product 1 only, so this asks for a product without one.
    ask(Update, rqwire::kPathUpdateCheck,
        R"({"product":"2","build":"2015-06-23-15","version":"1.20.3.7","onlyNewer":true})");
    service.setAnswerDelay(0);
    // Set after the other requests, so that the answers recorded above are the service's own.
    service.setRawAnswer(503, R"({"error":"busy"})");
    ask(DeviceList, rqwire::kPathDeviceList, R"({"user":"alice","password":"secret"})");
    service.stop();
    return out;
}
