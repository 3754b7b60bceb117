// The rule every weekly schedule editor applies before its table is saved: a section that ends
// before it starts never runs, so it stops the save with a message that names where it lies.
// Equal ends are an empty section (00:00-00:00 is the unused one) and pass; 24:00 ends the day.
#pragma once

#include "morrow.h"

#include <QCoreApplication>
#include <QString>
#include <functional>
#include <optional>

class CSectionOrder
{
    Q_DECLARE_TR_FUNCTIONS(CSectionOrder)

public:
    struct Reversed
    {
        int day;
        int section;
    };

    // Which sections take part; a table's other sections pass as they are.
    using InUse = std::function<bool(const TimeSection&)>;

    // The first section, Sunday first, among the first `sections` of each day whose end comes
    // before its start. A time that is no time of day cannot be judged and passes.
    static std::optional<Reversed> firstReversed(const TimeSectionTable& table, int sections,
                                                 const InUse& inUse = {});
    // The message for a reversed section; `where` names its channel, day and section.
    static QString refusal(const QString& where, const TimeSection& section);
    // "Channel n", counted from 1 for the operator.
    static QString channelName(int channel);
};
