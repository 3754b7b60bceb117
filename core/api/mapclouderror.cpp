/*
 * A stateless switch folds several cloud results into one library code, so the answer no longer
 * tells which result came in.
 */
#include "mapclouderror.h"

#include "ovkclient.h"

int mapCloudError(int cloudResult)
{
    switch (cloudResult) {
    case -30:
    case -11:
    case -10:
    case -9:
    case -6:
    case -5:
    case -4:
    case -3:
    case -2:
        return OVK_ERR_SERVER_UNREACHABLE;
    case -22:
        return OVK_ERR_INVALID_PASSWORD;
    case -21:
        return OVK_ERR_USER_NOT_EXIST;
    case -12:
        return OVK_ERR_TIMEOUT;
    case -1:
        return OVK_NOTHING;
    // Unlisted results, 0 and positive ones included, end here: -7 gives -1.
    default:
        return OVK_ERR_INVALID_ARG;
    }
}
