// A process that started the layer and ends without cleanup still ends cleanly.
#include "onvifclient.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

TEST(OnvifLayerExit, ProcessEndingWithoutCleanupExitsWithZero)
{
    const pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        // The keep-alive thread is still running when the process ends.
        const int started = ONVIF_Init();
        std::exit(started == 1 ? 0 : 2);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0);
}
