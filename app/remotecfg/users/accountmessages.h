// What the operator is told of an account operation's result (codes 51 to 57): one table for
// the page and every dialog, each text in the context of the class that shows it.
#pragma once

#include <QString>

namespace AccountMessages {

// Above 0 is the operation's success; 0 or less a refusal, some of which have their own text.
QString resultText(int code, int result);

} // namespace AccountMessages
