// A configuration page over one record type of the configuration library: the record's code
// and size are bound once, and the page only maps widgets to fields. The widgets' bindings and
// load() run when the page's record has arrived; store() and the bindings run before a save, and
// only when the save rule lets the page write its buffer (a read may be filling it meanwhile).
// A read that fails while the page shows another device's or channel's record blanks the form
// until a record of the bound device and channel arrives.
#pragma once

#include "cblankform.h"
#include "cconfigpagebase.h"
#include "cdeviceconfigpanel.h"
#include "cfieldchecks.h"
#include "crecordbindings.h"

#include <type_traits>

// Which answers a page loads.
enum class RecordLoadRule
{
    // Its own code for the bound device and channel; any other answer is ignored whole, the
    // base not called.
    BoundChannel,
    // Every answer the window hands on, whatever its code; the base then enables the page for
    // its own code only.
    EveryAnswer,
};

// Base: CConfigPageBase, or a page family's own base over it.
template <class Record, class Base = CConfigPageBase> class CRecordPage : public Base
{
    static_assert(std::is_trivially_copyable_v<Record>, "a record is plain bytes");

public:
    void onUpdateConfig(int code, long device, int channel) override
    {
        if (m_rule == RecordLoadRule::BoundChannel &&
            (code != this->configCode() || device != BoundDevice.deviceId ||
             channel != BoundDevice.channel))
            return;
        if (code == this->configCode()) {
            m_form.restore();
            m_shownDevice = device;
            m_shownChannel = channel;
        }
        m_bindings.load();
        load(record());
        Base::onUpdateConfig(code, device, channel);
    }

    // What the widgets show stays only while it is the bound device's and channel's.
    void onNotifyUpdateResult(int code, int result) override
    {
        Base::onNotifyUpdateResult(code, result);
        if (code != this->configCode() || showsBoundRecord())
            return;
        m_form.blank(shownValues());
    }

    // The base refuses, with its tip, a save the buffer is not ready for, before the page judges
    // the record or its fields: a record never read has nothing of the page's to judge.
    void onSaveConfig() override
    {
        if (this->saveAllowed()) {
            if (!holdsEntry() || !inputAcceptable())
                return;
            m_bindings.store();
            store(record());
        }
        Base::onSaveConfig();
    }

protected:
    CRecordPage(int code, QWidget* parent, RecordLoadRule rule = RecordLoadRule::BoundChannel)
        : Base(parent), m_rule(rule), m_form(this), m_checks(this)
    {
        char* buffer = nullptr;
        this->bindConfigBuffer(code, &buffer, int(sizeof(Record)));
        m_record = reinterpret_cast<Record*>(buffer);
    }

    Record& record() { return *m_record; }
    const Record& record() const { return *m_record; }
    CRecordBindings& bindings() { return m_bindings; }
    CFieldChecks& fieldChecks() { return m_checks; }

    // What the bindings do not cover: a page's own rules between record and widgets.
    virtual void load(const Record&) {}
    virtual void store(Record&) {}
    // Whether the record read has the part the page writes (the bound channel's entry, an alarm
    // type's element); a page that says no has told the operator why, or has nothing to send.
    virtual bool holdsEntry() { return true; }
    // By default the number fields the page lists in its checks decide.
    bool inputAcceptable() override { return m_checks.acceptable(); }
    // The widgets that show the record outside the page's editors: value labels, and items
    // drawn over a picture.
    virtual QList<QWidget*> shownValues() const { return {}; }
    // Whether the widgets show a record of the bound device and channel.
    bool showsBoundRecord() const
    {
        return m_shownDevice > 0 && m_shownDevice == BoundDevice.deviceId &&
               m_shownChannel == BoundDevice.channel && !m_form.isBlank();
    }

private:
    Record* m_record;
    RecordLoadRule m_rule;
    CRecordBindings m_bindings;
    CBlankForm m_form;
    CFieldChecks m_checks;
    long m_shownDevice = 0;
    int m_shownChannel = 0;
};
