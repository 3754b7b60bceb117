// Maps a result of the cloud client onto the library's result codes.
#pragma once

int mapCloudError(int cloudResult);
