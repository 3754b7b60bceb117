/*
 * Remembers the window separately for each thread, so library calls running in parallel cannot mix
 * theirs.
 */
#include "cplaybackreportwindow.h"

namespace {

thread_local int t_window = -1;

} // namespace

CPlaybackReportWindow::Call::Call(int window) : m_outer(t_window)
{
    t_window = window;
}

CPlaybackReportWindow::Call::~Call()
{
    // Restoring the outer window lets calls nest.
    t_window = m_outer;
}

void CPlaybackReportWindow::fileEnded(int window)
{
    t_window = window;
}

int CPlaybackReportWindow::current()
{
    return t_window;
}
