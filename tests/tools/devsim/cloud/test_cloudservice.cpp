// devsim's cloud face on its own, spoken to with plain HTTP over a socket.
#include "cloudservice.h"
#include "waitfor.h"

#include <QTcpSocket>
#include <atomic>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <thread>

using nlohmann::json;

namespace {

// The outcome of one exchange. When the body is not valid JSON it holds nlohmann's discarded
// value, not an exception.
struct HttpAnswer
{
    int status = 0;
    json body;
};

// One request on its own connection; status 0 when no answer came within the limit.
HttpAnswer request(int port, const std::string& method, const std::string& path,
                   const std::string& body)
{
    QTcpSocket socket;
    socket.connectToHost(QStringLiteral("127.0.0.1"), static_cast<quint16>(port));
    if (!socket.waitForConnected(10000))
        return {};
    const std::string head = method + " " + path +
                             " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n"
                             "Content-Type: application/json\r\nContent-Length: " +
                             std::to_string(body.size()) + "\r\n\r\n";
    socket.write(QByteArray::fromStdString(head + body));
    // Reads the head, then as much body as it announces (the service may keep the connection).
    QByteArray raw;
    int headEnd = -1;
    qsizetype expected = -1;
    // Until the head is complete expected stays -1 and the loop reads on. A silent or closed
    // connection ends it early, and what has come by then is judged below.
    while (expected < 0 || raw.size() < expected) {
        if (!socket.waitForReadyRead(10000))
            break;
        raw += socket.readAll();
        headEnd = raw.indexOf("\r\n\r\n");
        if (headEnd >= 0 && expected < 0) {
            // Header names carry no case in HTTP, so the search runs on a lower-case copy.
            const QByteArray head = raw.left(headEnd).toLower();
            const int at = head.indexOf("content-length:");
            // Counts from the start of raw: the head, the blank line's 4 bytes and the announced
            // body. A head of 100 bytes announcing 27 gives 131. The 15 is the length of
            // "content-length:"; without that header the head alone is enough.
            expected = at < 0 ? 0
                              : headEnd + 4 +
                                    head.mid(at + 15, head.indexOf("\r\n", at) - at - 15)
                                        .trimmed()
                                        .toLongLong();
        }
    }
    // "HTTP/1.1 200 OK" splits into three parts, the second being the status.
    const QList<QByteArray> statusLine = raw.left(raw.indexOf("\r\n")).split(' ');
    if (headEnd < 0 || statusLine.size() < 2)
        return {};
    HttpAnswer answer;
    answer.status = statusLine[1].toInt();
    answer.body = json::parse(raw.mid(headEnd + 4).toStdString(), nullptr, false);
    return answer;
}

// Gives each test its own running service with one account and one device, SN1, whose password "p"
// the refusal test looks up again at its end.
class CloudServiceTest : public testing::Test
{
protected:
    void SetUp() override
    {
        service.addAccount("alice", "secret");
        service.addDevice("alice", {"SN1", "Gate", "admin", "p", "", ""});
        port = service.start();
        ASSERT_GT(port, 0);
    }

    CloudService service;
    int port = 0;
};

TEST_F(CloudServiceTest, HelloAnnouncesTheProtocolVersion)
{
    const HttpAnswer answer = request(port, "GET", "/rqcloud/v1/hello", "");
    EXPECT_EQ(answer.status, 200);
    EXPECT_EQ(answer.body.value("protocol", 0), 1);
}

TEST_F(CloudServiceTest, RefusesRequestsItCannotServe)
{
    struct Case
    {
        const char* what;
        const char* path;
        std::string body;
        int status;
        const char* error;
    };
    const Case cases[] = {
        {"body not JSON", "/rqcloud/v1/devices/list", "user=alice", 400, "bad-request"},
        {"no password", "/rqcloud/v1/devices/list", R"({"user":"alice"})", 400, "bad-request"},
        {"password not a text", "/rqcloud/v1/devices/list", R"({"user":"alice","password":1})", 400,
         "bad-request"},
        {"unknown account", "/rqcloud/v1/devices/list", R"({"user":"x","password":"secret"})", 404,
         "no-such-user"},
        {"wrong password", "/rqcloud/v1/devices/list", R"({"user":"alice","password":"s"})", 401,
         "wrong-password"},
        {"add without address", "/rqcloud/v1/devices/add",
         R"({"user":"alice","password":"secret","device":{"serial":"S","name":"n",)"
         R"("user":"u","password":"p","port":"1"}})",
         400, "bad-request"},
        {"add with a serial the list cannot carry", "/rqcloud/v1/devices/add",
         R"({"user":"alice","password":"secret","device":{"serial":"123456789012345678901",)"
         R"("name":"n","address":"","port":"","user":"u","password":"p"}})",
         400, "bad-request"},
        {"device password wider than the record", "/rqcloud/v1/devices/change",
         R"({"user":"alice","password":"secret","device":{"serial":"SN1","name":"n",)"
         R"("user":"u","password":"12345678901234567"}})",
         400, "bad-request"},
        {"delete without serial", "/rqcloud/v1/devices/delete",
         R"({"user":"alice","password":"secret"})", 400, "bad-request"},
        {"version not numbers", "/rqcloud/v1/update/check",
         R"({"product":"1","build":"","version":"1..2","onlyNewer":true})", 400, "bad-request"},
        {"no onlyNewer flag", "/rqcloud/v1/update/check",
         R"({"product":"1","build":"","version":"1.2"})", 400, "bad-request"},
    };
    for (const Case& c : cases) {
        const HttpAnswer answer = request(port, "POST", c.path, c.body);
        EXPECT_EQ(answer.status, c.status) << c.what;
        // The default is an empty text, so an answer without an error code fails here too.
        EXPECT_EQ(answer.body.value("error", std::string()), c.error) << c.what;
    }
    // The refused add and change requests must leave no trace: still one device, with the password
    // from SetUp and not the 17 characters the change case sent.
    ASSERT_EQ(service.devices("alice").size(), 1u);
    EXPECT_EQ(service.devices("alice")[0].password, "p");
}

TEST_F(CloudServiceTest, UnknownPathsAndMethodsAreNotFound)
{
    EXPECT_EQ(request(port, "POST", "/rqcloud/v1/devices/purge", "{}").status, 404);
    // The list path is served for POST, so this shows that the method counts as well as the path.
    EXPECT_EQ(request(port, "GET", "/rqcloud/v1/devices/list", "").status, 404);
}

TEST_F(CloudServiceTest, ComparesVersionsNumberByNumber)
{
    service.setUpdateOffer("1", {"1.10.0", "u", "d"});
    struct Case
    {
        const char* running;
        bool offered;
    };
    const Case cases[] = {{"1.9.9", true}, {"1.10", false}, {"1.10.0.0", false},
                          {"1.2.0", true}, {"", true},      {"1.10.0.1", false}};
    for (const Case& c : cases) {
        const json body{
            {"product", "1"}, {"build", ""}, {"version", c.running}, {"onlyNewer", true}};
        const HttpAnswer answer = request(port, "POST", "/rqcloud/v1/update/check", body.dump());
        ASSERT_EQ(answer.status, 200) << c.running;
        // The default is the opposite of what is expected, so an answer that lacks the field
        // fails.
        EXPECT_EQ(answer.body.value("offered", !c.offered), c.offered) << c.running;
    }
}

TEST_F(CloudServiceTest, TwoServicesGetTheirOwnPorts)
{
    CloudService other;
    const int otherPort = other.start();
    ASSERT_GT(otherPort, 0);
    EXPECT_NE(otherPort, port);
    CloudService clash;
    // The fixture's service already holds this port, and start reports the failed bind as 0.
    EXPECT_EQ(clash.start(QStringLiteral("127.0.0.1"), port), 0);
}

TEST_F(CloudServiceTest, StopLetsHeldAnswersGo)
{
    // Ten minutes, far beyond the waits of this test, so the answer is still held when stop is
    // called.
    service.setAnswerDelay(600000);
    std::atomic<bool> answered{false};
    std::thread client([&] {
        request(port, "GET", "/rqcloud/v1/hello", "");
        answered = true;
    });
    // Once the service has noted the request, stop meets a client that is really waiting and not
    // one still connecting.
    ASSERT_TRUE(waitFor([&] { return !service.requestTargets().empty(); }));
    service.stop();
    EXPECT_TRUE(waitFor([&] { return answered.load(); }));
    client.join();
}

} // namespace
