// The program's last act on a fatal signal (SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT): a text
// dump with a backtrace, "CrashDumpFile.dmp" in the home folder, the crash-report program
// started with the fault, then exit status 255. The handler uses only async-signal-safe calls.
#pragma once

#include <QString>

using CrashReport = void (*)(const char* faultText);

// Installs the handlers (on an alternate stack) and prepares every argument of the report
// program but the fault text; then lockExceptionFilter(). Call on the GUI thread once
// QCoreApplication exists.
int installCrashHandler(CrashReport report);
// Puts the program's handlers back where something replaced them (a library's own); 1 when
// every signal is the program's again, 0 before installCrashHandler.
int lockExceptionFilter();
// The report callback main installs: starts the crash-report program with the fault text.
void onAppCrashed(const char* faultText);
// The crash-report program: setting "Programs/CrashReporter", "Tolvane" in the home folder by
// default.
QString crashReporterPath();
