// Reads the cloud service's replies (docs/cloud-protocol.md) into the client's results and
// records. A reply that is not the protocol gives RQCLOUD_ERR_BAD_ANSWER; on any failure the
// caller's record stays untouched.
#pragma once

#include "cloudhttp.h"
#include "rqcloud.h"

namespace cloudanswer {

// The hello: 1 when the service speaks our protocol version.
int hello(const CloudReply& reply);
// The device list into list (RQCLOUD_MAX_DEVICES entries): the number of entries filled.
int deviceList(const CloudReply& reply, CloudDeviceEntry* list);
// A reply that carries nothing but its success (add, change, delete): 1.
int done(const CloudReply& reply);
// The update offer into answer: 1.
int update(const CloudReply& reply, CloudUpdateAnswer* answer);

} // namespace cloudanswer
