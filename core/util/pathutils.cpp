#include "pathutils.h"

#include <QFile>
#include <QStorageInfo>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Far more than one second's downloads or captures of one channel could take.
constexpr int kMaxNameSuffix = 9999;

// The n-th other name of a path: "(n)" before the extension of its last part.
QString numberedName(const QString& path, int n)
{
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    const qsizetype cut = dot > slash + 1 ? dot : path.size();
    return path.left(cut) + QStringLiteral("(%1)").arg(n) + path.mid(cut);
}

} // namespace

bool makePath(const std::string& path)
{
    std::string work = path;
    if (work.empty() || (work.back() != '/' && work.back() != '\\'))
        work.push_back('/');
    for (size_t i = 0; i < work.size(); ++i) {
        if (work[i] != '/' && work[i] != '\\')
            continue;
        const std::string prefix = work.substr(0, i);
        // The root and a drive prefix such as D: exist.
        if (prefix.empty() || prefix.back() == ':')
            continue;
        struct stat info;
        if (stat(prefix.c_str(), &info) == 0) {
            if (!S_ISDIR(info.st_mode))
                return false;
            continue;
        }
        if (mkdir(prefix.c_str(), 0777) != 0 && errno != EEXIST)
            return false;
    }
    return true;
}

QString reserveFreeFile(const QString& path)
{
    if (path.isEmpty())
        return {};
    for (int n = 0; n <= kMaxNameSuffix; ++n) {
        const QString candidate = n == 0 ? path : numberedName(path, n);
        const int fd = open(QFile::encodeName(candidate).constData(),
                            O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            close(fd);
            return candidate;
        }
        if (errno != EEXIST)
            return {};
    }
    return {};
}

QString driveOfPath(const QString& path)
{
    // Record disks here are mount points; a path names its disk by the file system holding it.
    if (path.startsWith(QLatin1Char('/'))) {
        const QStorageInfo storage(path);
        return storage.isValid() ? storage.rootPath() : QStringLiteral("/");
    }
    const qsizetype colon = path.indexOf(QLatin1Char(':'));
    return colon >= 0 ? path.left(colon) : QString();
}

int decodeUtf8Char(const unsigned char* text, unsigned* value)
{
    const unsigned char lead = text[0];
    int length;
    unsigned bits;
    if (lead < 0x80) {
        *value = lead;
        return 1;
    }
    if (lead >= 0xC0 && lead <= 0xDF) {
        length = 2;
        bits = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        bits = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF7) {
        length = 4;
        bits = lead & 0x07;
    } else if (lead >= 0xF8 && lead <= 0xFB) {
        length = 5;
        bits = lead & 0x03;
    } else if (lead == 0xFC || lead == 0xFD) {
        length = 6;
        bits = lead & 0x01;
    } else {
        return 0;
    }
    for (int i = 1; i < length; ++i) {
        // A sequence cut short by the end of the text or a non-continuation byte is invalid.
        if ((text[i] & 0xC0) != 0x80)
            return 0;
        bits = (bits << 6) | (text[i] & 0x3F);
    }
    *value = bits;
    return length;
}

void utf8ToLocal(const char* text, char* out, size_t outSize)
{
    if (!text || !out || outSize == 0)
        return;
    const auto* in = reinterpret_cast<const unsigned char*>(text);
    size_t written = 0;
    while (*in) {
        unsigned value;
        const int length = decodeUtf8Char(in, &value);
        if (length == 0) {
            ++in;
            continue;
        }
        if (written + size_t(length) >= outSize)
            break;
        for (int i = 0; i < length; ++i)
            out[written++] = char(in[i]);
        in += length;
    }
}
