// The pairs of widget and record field that the configuration pages repeat, each loaded from
// and stored into the page's record in one place: a page lists its pairs once and the typed
// page base runs them on every record that arrives and before every save. The fields are
// references into the page's buffer, which stays where it is for the page's life.
#pragma once

#include <QString>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

class QAbstractButton;
class QComboBox;
class QLineEdit;
class QTimeEdit;
struct TimeSection;

class CRecordBindings
{
public:
    // Check box and flag: checked while the field is non-zero; stored as 1 or 0.
    template <std::integral Int> void flag(QAbstractButton* box, Int& field)
    {
        add([box, &field] { setChecked(box, field != 0); },
            [box, &field] { field = isChecked(box) ? 1 : 0; });
    }
    // Line edit and integer: a signed decimal number; a text that is no number, or one the field
    // cannot hold, stores 0. With a
    // range the edit takes the strict validator, which refuses a keystroke that cannot end in
    // range.
    template <std::integral Int> void integer(QLineEdit* edit, Int& field)
    {
        add([edit, &field] { setNumber(edit, qlonglong(field)); },
            [edit, &field] {
                // Qt's own reading: a number the field cannot hold is no number.
                const qlonglong value = number(edit);
                field = std::in_range<Int>(value) ? Int(value) : Int(0);
            });
    }
    template <std::integral Int> void integer(QLineEdit* edit, Int& field, int bottom, int top)
    {
        setRange(edit, bottom, top);
        integer(edit, field);
    }
    // Combo box and index (the first item standing for `first`): the item at the index, none
    // when the record's value is out of the list; stored as the current index, and left as read
    // while no item is selected.
    template <std::integral Int> void index(QComboBox* combo, Int& field, int first = 0)
    {
        add([combo, &field, first] { showIndex(combo, qlonglong(field) - first); },
            [combo, &field, first] { storeIndex(combo, field, first); });
    }
    // Line edit and a fixed text field in the local code page: read up to the first NUL and
    // never past the field; stored cut to the field's width at a character boundary, the rest
    // NUL (a text of the full width has no NUL).
    void text(QLineEdit* edit, char* field, std::size_t width);
    template <std::size_t N> void text(QLineEdit* edit, char (&field)[N]) { text(edit, field, N); }
    // Time edit and a record's hour and minute (seconds shown as 0 and left as they are).
    void time(QTimeEdit* edit, int32_t& hour, int32_t& minute);

    void load() const;
    void store() const;

    // The item at the index; none when the index is out of the list.
    static void showIndex(QComboBox* combo, qlonglong index);
    // The item the combo has selected, none when it shows a value out of its list. A field is
    // written from a combo only with an item selected: a value read outside the list goes back
    // to the device as it came until the operator picks an item, never as -1 or the first item.
    static std::optional<int> pickedIndex(const QComboBox* combo);
    template <std::integral Int>
    static void storeIndex(const QComboBox* combo, Int& field, int first = 0)
    {
        if (const std::optional<int> picked = pickedIndex(combo))
            field = Int(*picked + first);
    }
    // The same for a combo whose items carry the stored values as their data.
    template <std::integral Int> static void storeData(const QComboBox* combo, Int& field)
    {
        if (pickedIndex(combo))
            field = Int(pickedData(combo));
    }

    // The text of a fixed field, as a text binding reads it.
    static QString readText(const char* field, std::size_t width);
    // Writes a text into a fixed field as a text binding stores it.
    static void writeText(const QString& text, char* field, std::size_t width);

private:
    void add(std::function<void()> load, std::function<void()> store);
    // Widget access out of line, so that this header needs no widget's.
    static void setChecked(QAbstractButton* box, bool checked);
    static bool isChecked(const QAbstractButton* box);
    static void setNumber(QLineEdit* edit, qlonglong value);
    static qlonglong number(const QLineEdit* edit);
    static void setRange(QLineEdit* edit, int bottom, int top);
    static qlonglong pickedData(const QComboBox* combo);

    struct Pair
    {
        std::function<void()> load;
        std::function<void()> store;
    };
    std::vector<Pair> m_pairs;
};

// One row of a weekly schedule: a section's start and end, and its three type boxes. A section's
// enable word and seconds are left as they came; an end of the day (24:00) shows as 23:59.
struct ScheduleRow
{
    QTimeEdit* start;
    QTimeEdit* end;
    QAbstractButton* general;
    QAbstractButton* detect;
    QAbstractButton* alarm;

    void load(const TimeSection& section, int32_t mask) const;
    // Writes the shown times (23:59 as 24:00 when endOfDay) and a new mask of the three boxes.
    void store(TimeSection& section, int32_t& mask, bool endOfDay) const;
};
