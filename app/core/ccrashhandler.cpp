/*
 * Turns a fatal signal into a dump file, a call of the report callback and an exit.
 * installCrashHandler() does ahead of time what may allocate: it builds the argument strings and
 * the dump path, loads the unwinder, then sets the alternate stack and the handlers.
 * crashSignalHandler() works from those globals and from buffers on its stack. onAppCrashed() puts
 * the fault text in its reserved argument slot and starts the report program in a forked child.
 */
#include "ccrashhandler.h"

#include "capphome.h"
#include "cappname.h"
#include "cappresources.h"
#include "cappversioninfo.h"

#include <QCoreApplication>
#include <QSettings>
#include <array>
#include <csignal>
#include <cstring>
#include <execinfo.h>
#include <fcntl.h>
#include <string>
#include <ucontext.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr std::array<int, 5> kSignals{SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
constexpr int kCrashExit = 255;
constexpr size_t kFaultTextSize = 128;
constexpr int kMaxFrames = 64;

CrashReport g_report = nullptr;
bool g_installed = false;
// Everything the handler needs is made before a fault: no allocation happens in it.
std::string g_dumpPath;
std::string g_name;
std::vector<std::string> g_arguments; // the report program and its first six arguments
// The pointers lead into the strings of g_arguments, so a change to that vector or its strings
// needs this one built again.
std::vector<char*> g_argv;            // g_arguments, the fault text's place, null
alignas(16) char g_altStack[1 << 16];

// Async-signal-safe text building: appends to a fixed buffer, always terminated.
class SafeText
{
public:
    SafeText(char* buffer, size_t size) : m_buffer(buffer), m_size(size) { m_buffer[0] = '\0'; }

    // Keeps one byte for the NUL and cuts what does not fit: with a size of 4, "abcd" ends as
    // "abc".
    SafeText& text(const char* s)
    {
        while (*s && m_length + 1 < m_size)
            m_buffer[m_length++] = *s++;
        m_buffer[m_length] = '\0';
        return *this;
    }
    // Digits come out lowest first and are then reversed: 0x1f yields "f1", then "1f". The do loop
    // gives 0 its one digit.
    SafeText& hex(uintptr_t value)
    {
        char digits[2 * sizeof value + 1];
        size_t n = 0;
        do {
            digits[n++] = "0123456789abcdef"[value & 0xF];
            value >>= 4;
        } while (value);
        char reversed[sizeof digits];
        for (size_t i = 0; i < n; ++i)
            reversed[i] = digits[n - 1 - i];
        reversed[n] = '\0';
        return text(reversed);
    }
    SafeText& number(long value)
    {
        char digits[24];
        size_t n = 0;
        const bool negative = value < 0;
        // Subtracting from 0UL also gives the magnitude of the lowest long, which plain negation
        // would overflow. For -42 the characters are 2, 4 and the minus sign, reversed to "-42".
        unsigned long magnitude =
            negative ? 0UL - static_cast<unsigned long>(value) : static_cast<unsigned long>(value);
        do {
            digits[n++] = char('0' + magnitude % 10);
            magnitude /= 10;
        } while (magnitude);
        if (negative)
            digits[n++] = '-';
        char reversed[sizeof digits + 1];
        for (size_t i = 0; i < n; ++i)
            reversed[i] = digits[n - 1 - i];
        reversed[n] = '\0';
        return text(reversed);
    }
    size_t length() const { return m_length; }

private:
    char* m_buffer;
    size_t m_size;
    size_t m_length = 0;
};

uintptr_t instructionAddress(void* context)
{
    const auto* uc = static_cast<const ucontext_t*>(context);
#if defined(__x86_64__)
    return uintptr_t(uc->uc_mcontext.gregs[REG_RIP]);
#elif defined(__aarch64__)
    return uintptr_t(uc->uc_mcontext.pc);
#else
    (void)uc;
    return 0;
#endif
}

// write() may take only part of the data, so the rest is sent from where it stopped; an error or 0
// gives up without a report.
void writeAll(int fd, const char* data, size_t size)
{
    while (size > 0) {
        const ssize_t n = write(fd, data, size);
        if (n <= 0)
            return;
        data += n;
        size -= size_t(n);
    }
}

void writeCrashDump(int signal, uintptr_t instruction, uintptr_t address)
{
    // O_TRUNC keeps only the latest crash in the file. When it cannot be opened, the dump is
    // skipped and the report still follows.
    const int fd = open(g_dumpPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return;
    char header[256];
    SafeText(header, sizeof header)
        .text("Process ")
        .number(getpid())
        .text(" received signal ")
        .number(signal)
        .text(" at instruction 0x")
        .hex(instruction)
        .text(", address 0x")
        .hex(address)
        .text("\nBacktrace:\n");
    writeAll(fd, header, std::strlen(header));
    void* frames[kMaxFrames];
    backtrace_symbols_fd(frames, backtrace(frames, kMaxFrames), fd);
    close(fd);
}

void crashSignalHandler(int signal, siginfo_t* info, void* context)
{
    const uintptr_t instruction = instructionAddress(context);
    const auto address = reinterpret_cast<uintptr_t>(info ? info->si_addr : nullptr);
    writeCrashDump(signal, instruction, address);
    if (g_report) {
        char fault[kFaultTextSize];
        SafeText(fault, sizeof fault)
            .text("Exception Code:0x")
            .hex(uintptr_t(signal))
            .text("\nException Address:0x")
            .hex(instruction)
            .text("\nParam:0x")
            .hex(address);
        g_report(fault);
    }
    // _exit leaves out atexit handlers and static destructors, which could trip over the broken
    // state. Returning from the handler would run a faulting instruction again.
    _exit(kCrashExit);
}

// With a null action, sigaction only reads. The SA_SIGINFO flag is tested first because
// sa_sigaction has a meaning only with it.
bool isOurs(int signal)
{
    struct sigaction current = {};
    return sigaction(signal, nullptr, &current) == 0 && (current.sa_flags & SA_SIGINFO) &&
           current.sa_sigaction == &crashSignalHandler;
}

void setHandler(int signal)
{
    struct sigaction action = {};
    action.sa_sigaction = &crashSignalHandler;
    // SA_ONSTACK lets the handler run even when the normal stack is used up; the alternate stack
    // counts only for the thread that called sigaltstack.
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    sigaction(signal, &action, nullptr);
}

void prepareArguments()
{
    const AppVersionRecord version =
        CAppVersionInfo::readVersionFile(CAppResources::path(QStringLiteral("version.txt")));
    const QString filePath = QCoreApplication::applicationFilePath();
    g_name = CAppName::fromFilePath(filePath).toLocal8Bit().toStdString();
    // The order is the order of the report program's arguments; the first entry is also the path
    // that execv starts.
    g_arguments = {
        crashReporterPath().toLocal8Bit().toStdString(),
        filePath.toLocal8Bit().toStdString(),
        g_name,
        "20",
        version.versionText.toLocal8Bit().toStdString(),
        std::to_string(version.version[4]),
        version.releaseDate.toString(QStringLiteral("yyyyMMdd")).toLocal8Bit().toStdString(),
    };
    g_argv.clear();
    for (std::string& argument : g_arguments)
        g_argv.push_back(argument.data());
    g_argv.push_back(nullptr); // the fault text's place
    g_argv.push_back(nullptr);
    g_dumpPath =
        (CAppHome::path() + QStringLiteral("/CrashDumpFile.dmp")).toLocal8Bit().toStdString();
}

} // namespace

QString crashReporterPath()
{
    const QSettings settings(CAppHome::globalSettingsFile(), QSettings::IniFormat);
    return settings
        .value(QStringLiteral("Programs/CrashReporter"),
               CAppHome::path() + QStringLiteral("/Tolvane"))
        .toString();
}

int installCrashHandler(CrashReport report)
{
    prepareArguments();
    // The first backtrace loads the unwinder; in the handler it must not allocate.
    void* frames[1];
    backtrace(frames, 1);
    stack_t stack = {};
    stack.ss_sp = g_altStack;
    stack.ss_size = sizeof g_altStack;
    sigaltstack(&stack, nullptr);
    // Set before the handlers, so that the first fault already finds the callback.
    g_report = report;
    g_installed = true;
    for (int signal : kSignals)
        setHandler(signal);
    return lockExceptionFilter();
}

int lockExceptionFilter()
{
    if (!g_installed)
        return 0;
    for (int signal : kSignals)
        if (!isOurs(signal))
            setHandler(signal);
    // A second pass reads the state back, because setHandler() does not tell whether sigaction
    // took: one signal still in other hands gives 0.
    for (int signal : kSignals)
        if (!isOurs(signal))
            return 0;
    return 1;
}

void onAppCrashed(const char* faultText)
{
    char line[512];
    SafeText message(line, sizeof line);
    message.text("App ")
        .text(g_name.c_str())
        .text(" Crashed, Report Error ")
        .text(faultText)
        .text("\n");
    writeAll(STDERR_FILENO, line, message.length());
    if (g_argv.size() < 2)
        return;
    // The last place is the closing null, the one before it the fault text's. The forked child has
    // its own copy of the memory, so the text in the handler's frame is still there for execv.
    g_argv[g_argv.size() - 2] = const_cast<char*>(faultText);
    if (fork() == 0) {
        execv(g_argv[0], g_argv.data());
        // Reached only when execv fails; without it the child would run on as a second copy of the
        // program.
        _exit(127);
    }
}
