// What the seed makers share: an application object for devsim's threads and one HTTP exchange
// with devsim on loopback.
#pragma once

#include <QByteArray>
#include <string>

namespace seedexchange {

// devsim's threads want an application object; the replay has none of its own.
void ensureApplication();

struct Reply
{
    long status = 0;
    std::string body;
};

// A GET when body is null, else a POST of it with the content type.
Reply exchange(const QByteArray& url, const char* contentType, const QByteArray* body);

} // namespace seedexchange
