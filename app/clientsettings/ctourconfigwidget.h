// The tour list page: one card per stored tour project, seven to a line, with the Add button
// at the next free place; cards open the editor or remove their project.
#pragma once

#include "ovkclient.h"

#include <QMap>
#include <QPointer>
#include <QWidget>

class CTourNodeWidget;
class CTourProjectConfig;
class QGridLayout;
class QToolButton;

class CTourConfigWidget : public QWidget
{
    Q_OBJECT

public:
    explicit CTourConfigWidget(QWidget* parent = nullptr);

    QGridLayout* cardGrid() const { return m_grid; }
    QToolButton* addButton() const { return m_add; }
    // Null before the first Add or edit.
    CTourProjectConfig* editor() const { return m_editor; }
    const QMap<int, CTourNodeWidget*>& cards() const { return m_cards; }

public slots:
    void onAddProject();
    void onEditProject(int index);
    void onRemoveProject(int index);
    void onProjectAdded(OVK_ProjectInfo project);
    void onProjectRemoved(int index);
    void onProjectEdited(OVK_ProjectInfo project);

protected:
    void hideEvent(QHideEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void placeEditor();
    void placeCard(CTourNodeWidget* card, int position);
    void placeAddButton();

    QGridLayout* m_grid;
    QToolButton* m_add;
    QMap<int, CTourNodeWidget*> m_cards;
    CTourProjectConfig* m_editor = nullptr;
    // The editor was open when the page was hidden, and the editor's field that had the focus.
    bool m_editorAway = false;
    QPointer<QWidget> m_editorFocus;
};
