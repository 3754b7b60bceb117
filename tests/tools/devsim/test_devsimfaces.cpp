// What the devsim program serves: every face of its configuration, where it says, and the
// README's example as it stands.
#include "devsimfaces.h"
#include "nativeclient.h"
#include "recordstore.h"
#include "vtwire.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QUdpSocket>
#include <atomic>
#include <curl/curl.h>
#include <gtest/gtest.h>
#include <map>

namespace {

// A request that gets no answer leaves status at 0, so a check for 200 fails on it without a
// separate error flag.
struct Reply
{
    long status = 0;
    QByteArray body;
};

// libcurl may hand over a body in several pieces, so each call appends to the QByteArray given as
// CURLOPT_WRITEDATA. It must return the full byte count, as a smaller number makes libcurl abort
// the transfer with a write error.
size_t collect(char* data, size_t size, size_t count, void* out)
{
    static_cast<QByteArray*>(out)->append(data, qsizetype(size * count));
    return size * count;
}

// Posts to a loopback HTTP port; with a user, answers digest challenges as a client does.
Reply post(int port, const char* path, const QByteArray& body, const QString& user = {},
           const QString& password = {})
{
    const QByteArray url = QStringLiteral("http://127.0.0.1:%1%2").arg(port).arg(path).toUtf8();
    const QByteArray user8 = user.toUtf8();
    const QByteArray password8 = password.toUtf8();
    Reply r;
    CURL* c = curl_easy_init();
    curl_easy_setopt(c, CURLOPT_URL, url.constData());
    // libcurl keeps this pointer instead of copying the data, so body must stay alive until
    // curl_easy_perform returns. No size is set, so libcurl takes the length up to the first zero
    // byte; that suits the XML and JSON text sent here, not binary data.
    curl_easy_setopt(c, CURLOPT_POSTFIELDS, body.constData());
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, &collect);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &r.body);
    // Twenty seconds for the whole transfer. curl_easy_setopt is variadic and reads a long here,
    // hence the L suffix, and the cast of CURLAUTH_DIGEST below.
    curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, 20000L);
    if (!user.isEmpty()) {
        // With digest as the one allowed method, libcurl first asks without credentials, takes the
        // challenge from the 401 and repeats the request with the computed answer. The caller sees
        // the status of the last answer: 200 after a good login, 401 when the password is wrong.
        curl_easy_setopt(c, CURLOPT_HTTPAUTH, long(CURLAUTH_DIGEST));
        curl_easy_setopt(c, CURLOPT_USERNAME, user8.constData());
        curl_easy_setopt(c, CURLOPT_PASSWORD, password8.constData());
    }
    // An EXPECT, because an ASSERT cannot be used in a function that returns a value. After a
    // failed transfer the handle is still cleaned up and the caller gets whatever Reply there is.
    EXPECT_EQ(curl_easy_perform(c), CURLE_OK) << url.constData();
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &r.status);
    curl_easy_cleanup(c);
    return r;
}

// The serial an ONVIF camera tells after a digest login, empty when it refuses.
QString onvifSerial(int port, const QString& user, const QString& password)
{
    const Reply r = post(port, "/onvif/device_service",
                         "<s:Envelope xmlns:s=\"http://www.w3.org/2003/05/soap-envelope\" "
                         "xmlns:tds=\"http://www.onvif.org/ver10/device/wsdl\"><s:Body>"
                         "<tds:GetDeviceInformation/></s:Body></s:Envelope>",
                         user, password);
    // The pattern wants the literal tds prefix and takes the text up to the next angle bracket. A
    // 200 answer without this element also gives an empty string, so callers compare with a serial
    // that is not empty.
    static const QRegularExpression serial(QStringLiteral("<tds:SerialNumber>([^<]*)<"));
    return r.status == 200 ? serial.match(QString::fromUtf8(r.body)).captured(1) : QString();
}

// An account's device list as the cloud service answers it.
QJsonArray cloudDevices(int port, const QString& account, const QString& password)
{
    const QJsonObject request{{"user", account}, {"password", password}};
    const Reply r = post(port, "/rqcloud/v1/devices/list", QJsonDocument(request).toJson());
    EXPECT_EQ(r.status, 200) << r.body.constData();
    // Text that is not JSON, or an object without "devices", ends as an empty array here rather
    // than an error. Callers therefore check the size before they index the list.
    return QJsonDocument::fromJson(r.body).object().value("devices").toArray();
}

// The defaults are what a failed login returns: no serial, 0 channels, type -1. Since -1 also
// differs from kClientCameraType, a check that the type is not a camera's passes on a failed login
// too; the comparison of the serial is what catches that.
struct DeviceInfo
{
    QString serial;
    int channels = 0;
    int type = -1;
};

// Logs in to a native device; its information, or an empty serial when the login fails.
DeviceInfo nativeLogin(int port, const QString& user, const QString& password)
{
    // No event loop runs here, so the socket makes progress only inside the waitFor calls; leaving
    // one out would leave the login unsent or its answer unread.
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, quint16(port));
    if (!socket.waitForConnected(10000))
        return {};
    // The zero fill matters: the fields not written below, such as the first text field, go out as
    // zeros, and short names are followed by zeros.
    uint8_t request[VTW_HEADER_SIZE + VTW_LOGIN_REQ_SIZE] = {};
    vtwWriteHeader(request, VTW_LOGIN_REQ, 1, VTW_LOGIN_REQ_SIZE);
    // The login body starts with 4 bytes and then has text fields of VTW_TEXT_SIZE each. The first
    // field is skipped, the user goes into the second and the password into the third.
    vtwPutText(request + VTW_HEADER_SIZE + 4 + VTW_TEXT_SIZE, VTW_TEXT_SIZE,
               user.toUtf8().constData());
    vtwPutText(request + VTW_HEADER_SIZE + 4 + 2 * VTW_TEXT_SIZE, VTW_TEXT_SIZE,
               password.toUtf8().constData());
    socket.write(reinterpret_cast<const char*>(request), sizeof request);
    QByteArray answer;
    const qsizetype size = VTW_HEADER_SIZE + VTW_LOGIN_ANS_SIZE;
    // TCP may deliver the answer in pieces, so reading goes on until the header and the whole
    // login body are in. A closed connection or 20 seconds of silence ends the loop early and
    // leaves a short answer for the check below.
    while (answer.size() < size && socket.waitForReadyRead(20000))
        answer += socket.readAll();
    const auto* bytes = reinterpret_cast<const uint8_t*>(answer.constData());
    VtwHeader header{};
    // The size is tested first because the reads after it would otherwise run past the buffer. The
    // first integer of the body is the result of the login, where 0 means success.
    if (answer.size() < size || vtwReadHeader(bytes, size_t(size), &header) != kVtwOk ||
        header.type != VTW_LOGIN_ANS || vtwGetInt(bytes + VTW_HEADER_SIZE) != 0)
        return {};
    // The device information follows the first 8 bytes of the body; the VTW_INFO offsets count
    // from here, not from the start of the message.
    const uint8_t* info = bytes + VTW_HEADER_SIZE + 8;
    return {QString::fromLatin1(reinterpret_cast<const char*>(info + VTW_INFO_SERIAL)),
            vtwGetInt(info + VTW_INFO_ANALOG) + vtwGetInt(info + VTW_INFO_DIGITAL),
            vtwGetInt(info + VTW_INFO_TYPE)};
}

// The type the client shows as a one-channel camera, without the channels of a recorder.
constexpr int kClientCameraType = 2;

// Works down through arrays and objects and returns a changed copy. {"cloud": {"port": 8090}}
// becomes {"cloud": {"port": 0}}, and 0 lets the system choose a free port. A port key that is
// absent is not added.
QJsonValue withFreePorts(const QJsonValue& value)
{
    if (value.isArray()) {
        QJsonArray array;
        // Elements keep their order, because a cloud account names a device by its index and the
        // test looks up faces by index.
        for (const QJsonValue& v : value.toArray())
            array.append(withFreePorts(v));
        return array;
    }
    if (!value.isObject())
        return value;
    QJsonObject object = value.toObject();
    for (auto it = object.begin(); it != object.end(); ++it) {
        // Ports are found by key name alone, at whatever depth. A new face whose fixed port has
        // another key must be added here, or the README test will try to bind the very port that
        // the README names.
        const bool port = it.key() == "port" || it.key() == "relayPort" || it.key() == "searchPort";
        *it = port ? QJsonValue(0) : withFreePorts(*it);
    }
    return object;
}

// The example of the README's section on the program, with its fixed ports made free ones so
// that it runs beside anything.
QJsonObject readmeExample()
{
    QFile readme(QStringLiteral(DEVSIM_README));
    EXPECT_TRUE(readme.open(QIODevice::ReadOnly));
    // Both lazy parts matter: the first stops at the nearest json block after the heading, the
    // second at that block's closing fence. Greedy ones would run on to later blocks. The dot has
    // to match newlines since the example spans many lines.
    static const QRegularExpression block(QStringLiteral("## The program\\n.*?```json\\n(.*?)```"),
                                          QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch match = block.match(QString::fromUtf8(readme.readAll()));
    EXPECT_TRUE(match.hasMatch());
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(match.captured(1).toUtf8(), &error);
    // When the heading or the block is missing, the captured text is empty and parsing fails here
    // too. The function then returns an empty object, and the caller's own assertions end the
    // test.
    EXPECT_TRUE(doc.isObject()) << error.errorString().toStdString();
    return withFreePorts(doc.object()).toObject();
}

// Starts the program with a configuration; the ports it prints by face, empty when it never got
// ready.
std::map<std::string, int> startProgram(QProcess& program, const QString& path,
                                        const QByteArray& configuration)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(configuration);
    // Closing flushes the text to disk; the program must not be started before that, or it could
    // read a partial configuration.
    file.close();
    program.start(DEVSIM_PROGRAM, {path});
    EXPECT_TRUE(program.waitForStarted());
    QByteArray out;
    // Output arrives in arbitrary pieces, so it is gathered until it ends with the ready line. The
    // wait also fails when the program exits, which ends the loop without waiting out the 60
    // seconds.
    while (!out.endsWith("ready\n") && program.waitForReadyRead(60000))
        out += program.readAllStandardOutput();
    std::map<std::string, int> ports;
    if (!out.endsWith("ready\n"))
        return ports;
    // A line such as "onvif 0 rtsp port 41234" gives the key "onvif 0 rtsp" and the value 41234.
    // The closing "ready" does not match and is passed over.
    static const QRegularExpression line(QStringLiteral("^(.+) port (\\d+)$"));
    for (const QByteArray& l : out.trimmed().split('\n')) {
        const QRegularExpressionMatch m = line.match(QString::fromLatin1(l));
        if (m.hasMatch())
            ports[m.captured(1).toStdString()] = m.captured(2).toInt();
    }
    return ports;
}

} // namespace

// The expected values are read from the README's own JSON, so its names, serials and counts may
// change freely. It must keep a first device with several channels, a user, a log and alarms, and
// also an ONVIF camera and a cloud account that lists that device first.
TEST(DevSimFaces, TheReadmeExampleStartsARecorderWithItsChannels)
{
    const QJsonObject example = readmeExample();
    DevSimJson json;
    std::string error;
    ASSERT_TRUE(readDevSimJson(QJsonDocument(example).toJson(), QDateTime::currentDateTime(), &json,
                               &error))
        << error;
    DevSimFaces faces(json);
    ASSERT_TRUE(faces.start(&error)) << error;

    const QJsonArray devices = example["devices"].toArray();
    ASSERT_FALSE(devices.isEmpty());
    const QJsonObject recorder = devices[0].toObject();
    // The fallbacks 4 and 0 repeat the reader's defaults. If those change, change them here as
    // well, or an example that leaves the keys out will fail.
    const int channels = recorder["analogChannels"].toInt(4) + recorder["digitalChannels"].toInt(0);
    EXPECT_GT(channels, 1);
    const QJsonObject user = recorder["users"][0].toObject();
    const DeviceInfo info = nativeLogin(faces.devices().devicePort(0), user["name"].toString(),
                                        user["password"].toString());
    EXPECT_EQ(info.serial, recorder["serial"].toString());
    EXPECT_EQ(info.channels, channels);
    EXPECT_NE(info.type, kClientCameraType);

    for (int d = 0; d < devices.size(); ++d) {
        std::map<int, size_t> files;
        // Several entries may name the same channel, so their counts are added: entries of 3 and 2
        // files on channel 0 make 5 expected files. A missing channel counts as 0 and a missing
        // count as 1, as in the reader.
        for (const QJsonValue& r : devices[d]["recordings"].toArray())
            files[r["channel"].toInt(0)] += size_t(r["count"].toInt(1));
        for (const auto& [channel, count] : files)
            EXPECT_EQ(faces.devices().records().files(d, channel).size(), count)
                << "device " << d << " channel " << channel;
    }

    // The recorder serves its log and raises its scheduled alarms.
    const QJsonArray log = recorder["logs"].toArray();
    ASSERT_FALSE(log.isEmpty());
    ASSERT_FALSE(recorder["alarms"].toArray().isEmpty());
    NativeClient client;
    ASSERT_TRUE(client.listen(faces.devices().devicePort(0),
                              user["name"].toString().toUtf8().constData(),
                              user["password"].toString().toUtf8().constData()));
    const std::vector<NativeLogEntry> served = client.log();
    // An ASSERT, because the loop indexes both lists by the same number. The entries must come
    // back in the order of the configuration.
    ASSERT_EQ(served.size(), size_t(log.size()));
    for (qsizetype i = 0; i < log.size(); ++i)
        EXPECT_EQ(served[size_t(i)].type, log[i]["type"].toString().toStdString()) << i;

    const QJsonObject camera = example["onvifCameras"][0].toObject();
    ASSERT_FALSE(camera.isEmpty());
    EXPECT_EQ(onvifSerial(faces.camera(0).httpPort(), camera["user"].toString(),
                          camera["password"].toString()),
              camera["serial"].toString());

    const QJsonObject account = example["cloud"]["accounts"][0].toObject();
    // Must hold before the pointer is used in the next statement.
    ASSERT_NE(faces.cloud(), nullptr);
    const QJsonArray listed = cloudDevices(faces.cloud()->port(), account["name"].toString(),
                                           account["password"].toString());
    ASSERT_FALSE(listed.isEmpty());
    EXPECT_EQ(listed[0]["serial"].toString(), recorder["serial"].toString());
}

TEST(DevSimFaces, AFaceOnATakenPortStopsWithTheReason)
{
    // Holds its port until the end of the test, so both faces below meet a port that is in use.
    // The system picks the number, which is why the expected messages are built from it.
    QTcpServer taken;
    ASSERT_TRUE(taken.listen(QHostAddress::LocalHost));
    const QByteArray port = QByteArray::number(taken.serverPort());
    struct Case
    {
        QByteArray json;
        QByteArray reason;
    };
    const Case cases[] = {
        {R"({"onvifCameras": [{"port": )" + port + "}]}",
         "onvif camera 0: cannot start on port " + port},
        {R"({"cloud": {"port": )" + port + "}}", "cloud: cannot listen on 127.0.0.1:" + port},
    };
    for (const Case& c : cases) {
        DevSimJson json;
        std::string error;
        ASSERT_TRUE(readDevSimJson(c.json, QDateTime::currentDateTime(), &json, &error)) << error;
        DevSimFaces faces(json);
        EXPECT_FALSE(faces.start(&error)) << c.json.constData();
        // The whole message is compared, so the face, its index and the port are all part of what
        // the test fixes.
        EXPECT_EQ(error, c.reason.toStdString());
    }
}

// Runs the real executable rather than DevSimFaces in the test's own process, so its command line,
// its printed port lines and its exit are tested as well. No ports are configured; the printed
// lines are the one way to find the faces.
TEST(DevSimFaces, TheProgramServesEveryFaceWhereItSays)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("devsim.json");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(R"({"devices": [{"users": [{"name": "op", "password": "pw"}]}],
        "onvifCameras": [{"serial": "CAM1", "user": "viewer", "password": "v1"}],
        "cloud": {"accounts": [{"name": "alice", "password": "secret",
                                "devices": [{"device": 0}]}]}})");
    file.close();
    QProcess program;
    program.start(DEVSIM_PROGRAM, {path});
    ASSERT_TRUE(program.waitForStarted());
    QByteArray out;
    while (!out.endsWith("ready\n") && program.waitForReadyRead(60000))
        out += program.readAllStandardOutput();
    ASSERT_TRUE(out.endsWith("ready\n"))
        << out.constData() << program.readAllStandardError().constData();

    // A line each, in this order, then ready.
    const char* faces[] = {"device 0",          "relay",        "search", "onvif 0",
                           "onvif 0 discovery", "onvif 0 rtsp", "cloud"};
    const QList<QByteArray> lines = out.trimmed().split('\n');
    // Seven faces and the ready line make 8 lines. The exact count means that a face added to the
    // program's output must also be added to the list above, at its place in the order.
    ASSERT_EQ(lines.size(), qsizetype(std::size(faces)) + 1) << out.constData();
    std::map<std::string, int> ports;
    static const QRegularExpression line(QStringLiteral("^(.+) port (\\d+)$"));
    for (size_t i = 0; i < std::size(faces); ++i) {
        const QRegularExpressionMatch m = line.match(QString::fromLatin1(lines[qsizetype(i)]));
        ASSERT_TRUE(m.hasMatch()) << lines[qsizetype(i)].constData();
        EXPECT_EQ(m.captured(1).toStdString(), faces[i]);
        ports[faces[i]] = m.captured(2).toInt();
        // The program has to print the port it really got, not the 0 that asks for a free one.
        EXPECT_GT(ports[faces[i]], 0) << faces[i];
    }

    const DeviceInfo recorder = nativeLogin(ports["device 0"], "op", "pw");
    // The configuration names neither a serial nor channels, so these are the defaults: the first
    // device's generated serial and four analog channels.
    EXPECT_EQ(recorder.serial, "de51000000000001");
    EXPECT_EQ(recorder.channels, 4);
    EXPECT_NE(recorder.type, kClientCameraType);

    EXPECT_EQ(onvifSerial(ports["onvif 0"], "viewer", "v1"), "CAM1");
    QUdpSocket probe;
    // Bound to loopback before sending, so that the camera has an address to answer to. The probe
    // goes straight to the printed port, without multicast.
    ASSERT_TRUE(probe.bind(QHostAddress::LocalHost));
    probe.writeDatagram("<e:Envelope xmlns:e=\"http://www.w3.org/2003/05/soap-envelope\" "
                        "xmlns:w=\"http://schemas.xmlsoap.org/ws/2004/08/addressing\" "
                        "xmlns:d=\"http://schemas.xmlsoap.org/ws/2005/04/discovery\"><e:Header>"
                        "<w:MessageID>urn:uuid:1</w:MessageID></e:Header><e:Body><d:Probe/>"
                        "</e:Body></e:Envelope>",
                        QHostAddress::LocalHost, quint16(ports["onvif 0 discovery"]));
    ASSERT_TRUE(probe.waitForReadyRead(20000));
    // The buffer takes the size of the waiting datagram, since readDatagram drops whatever does
    // not fit.
    QByteArray match(probe.pendingDatagramSize(), '\0');
    probe.readDatagram(match.data(), match.size());
    // The answer must lead to the camera's HTTP face. The leading colon and the path around the
    // number keep a longer port that merely contains it from matching.
    EXPECT_TRUE(
        match.contains(":" + QByteArray::number(ports["onvif 0"]) + "/onvif/device_service"))
        << match.constData();
    QTcpSocket rtsp;
    rtsp.connectToHost(QHostAddress::LocalHost, quint16(ports["onvif 0 rtsp"]));
    ASSERT_TRUE(rtsp.waitForConnected(10000));
    rtsp.write("OPTIONS rtsp://127.0.0.1/ch0/main RTSP/1.0\r\nCSeq: 1\r\n\r\n");
    QByteArray answer;
    // An empty line ends the headers of an RTSP answer, as it ends the request above.
    while (!answer.contains("\r\n\r\n") && rtsp.waitForReadyRead(20000))
        answer += rtsp.readAll();
    // Shows that RTSP is spoken on this port; the status code is left open.
    EXPECT_TRUE(answer.startsWith("RTSP/1.0 ")) << answer.constData();

    const QJsonArray listed = cloudDevices(ports["cloud"], "alice", "secret");
    ASSERT_EQ(listed.size(), 1);
    // The account gave just the index 0, so serial, user and password must all have come from that
    // device's own entry.
    EXPECT_EQ(listed[0]["serial"].toString(), recorder.serial);
    EXPECT_EQ(listed[0]["user"].toString(), "op");
    EXPECT_EQ(listed[0]["password"].toString(), "pw");

    // On Unix this sends SIGTERM. The program has to catch it and return 0, as a process killed by
    // the signal would be reported as CrashExit.
    program.terminate();
    ASSERT_TRUE(program.waitForFinished(30000));
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0) << program.readAllStandardError().constData();
}

TEST(DevSimFaces, ScheduledAlarmsReachAClientOnTheirClock)
{
    DevSimJson json;
    std::string error;
    // For the external alarm, channel is the number of an alarm input, so 3 is valid although the
    // device has two video channels.
    ASSERT_TRUE(readDevSimJson(R"({"devices": [{"analogChannels": 2, "alarms": [
        {"kind": "videoloss", "channel": 1, "start": 10, "length": 5, "repeat": 60},
        {"kind": "external", "channel": 3, "start": 12, "length": 1}]}]})",
                               QDateTime::currentDateTime(), &json, &error))
        << error;
    // The clock in milliseconds that the schedule reads. It is atomic so that another thread may
    // read it while the test sets it, and it is declared before faces because the lambda refers to
    // it for as long as faces lives.
    std::atomic<int64_t> now{1000};
    DevSimFaces faces(json, [&] { return now.load(); });
    ASSERT_TRUE(faces.start(&error)) << error;
    NativeClient client;
    // The client has to be listening before the clock moves, so that it is there for the first
    // alarm.
    ASSERT_TRUE(client.listen(faces.devices().devicePort(0), "admin", ""));
    struct Step
    {
        int64_t nowMs;
        NativeAlarm alarm; // the last of the alarms so far
        size_t alarms;
    };
    // Native events: 5 video loss (0 when it begins), 1 external input (1 while active).
    const Step steps[] = {
        {11000, {1, 5, 0}, 1}, {13000, {3, 1, 1}, 2}, {14000, {3, 1, 0}, 3},
        {16000, {1, 5, 1}, 4}, {71000, {1, 5, 0}, 5},
    };
    for (const Step& s : steps) {
        // The clock must be set before the schedule is woken; the other way round it would look at
        // the old time and find nothing due.
        now = s.nowMs;
        faces.wakeSchedule();
        const NativeAlarm a = client.alarm(s.alarms);
        EXPECT_EQ(a.channel, s.alarm.channel) << s.nowMs;
        EXPECT_EQ(a.event, s.alarm.event) << s.nowMs;
        EXPECT_EQ(a.state, s.alarm.state) << s.nowMs;
    }
    faces.stop();
    // Counted after the stop, so that a surplus alarm raised during the steps shows up here. The
    // five steps must have brought exactly five.
    EXPECT_EQ(client.alarms(), std::size(steps));
}

TEST(DevSimFaces, ALineOnTheProgramsInputReachesAClientAsAnAlarm)
{
    QTemporaryDir dir;
    QProcess program;
    std::map<std::string, int> ports =
        startProgram(program, dir.filePath("devsim.json"),
                     R"({"devices": [{"users": [{"name": "op", "password": "pw"}]}]})");
    // When the program never got ready the map is empty; the lookup then inserts 0 and the test
    // stops here.
    ASSERT_GT(ports["device 0"], 0) << program.readAllStandardError().constData();
    NativeClient client;
    ASSERT_TRUE(client.listen(ports["device 0"], "op", "pw"));

    // A bad line is told and skipped; the program goes on reading.
    program.write("alarm 0 fire 2\nalarm 0 motion 2\n");
    ASSERT_TRUE(program.waitForBytesWritten(10000));
    NativeAlarm a = client.alarm(1);
    EXPECT_EQ(a.channel, 2);
    EXPECT_EQ(a.event, 4); // the native motion event
    EXPECT_EQ(a.state, 0); // a motion alarm that happens
    // The line starting with # is a comment and raises nothing. "off" ends the alarm, which the
    // client sees as the same event with state 1.
    program.write("# the end of it\nalarm 0 motion 2 off\n");
    ASSERT_TRUE(program.waitForBytesWritten(10000));
    a = client.alarm(2);
    EXPECT_EQ(a.channel, 2);
    EXPECT_EQ(a.event, 4);
    EXPECT_EQ(a.state, 1);
    // Four lines were written but two alarms are expected, which shows that neither the bad line
    // nor the comment caused one.
    EXPECT_EQ(client.alarms(), 2u);

    // The program still stops on its signal, its input open.
    program.terminate();
    ASSERT_TRUE(program.waitForFinished(30000));
    EXPECT_EQ(program.exitCode(), 0);
    // The bad line is reported on standard error with its number and its text, while standard
    // output keeps the port lines.
    EXPECT_TRUE(program.readAllStandardError().contains(
        "devsim: line 1: alarm 0 fire 2: kind must be one of: videoloss"));
}
