// A page's form while the page holds no record of the bound device and channel: what it showed
// of another device or channel is cleared from its editors, and the form is locked, all but the
// page's command buttons, until a record arrives.
#pragma once

#include <QList>
#include <QPointer>
#include <QVariant>

class QWidget;

class CBlankForm
{
public:
    explicit CBlankForm(QWidget* page);

    // Empties the page's editors and locks its form; of the widgets that show values outside
    // the editors, labels are emptied and the others hidden. Everything changes silently: the
    // page's slots, and what they keep in step with the editors, never see the empty values.
    void blank(const QList<QWidget*>& shownValues);
    // Gives the editors back what they showed before blank(), as silently, and opens what it
    // locked: the page then loads a record over the state it left. Nothing when not blank.
    void restore();
    bool isBlank() const { return m_blank; }

private:
    // One editor's shown value under one of its properties, and how blank() left it.
    struct Held
    {
        QPointer<QWidget> editor;
        const char* property;
        QVariant shown;
    };

    void hold(QWidget* editor, const char* property, const QVariant& blank);
    void clearEditors();
    void lockForm();

    QWidget* m_page;
    bool m_blank = false;
    QList<Held> m_held;
    QList<QPointer<QWidget>> m_locked;
};
