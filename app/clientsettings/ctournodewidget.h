// One tour project's card on the tour list page: its name and stay time, the picture that
// opens it in the editor and the button that removes it.
#pragma once

#include <QWidget>

struct OVK_ProjectInfo;
class CTourNodeWnd;
class CElidedLabel;
class QLabel;
class QToolButton;

class CTourNodeWidget : public QWidget
{
    Q_OBJECT

public:
    explicit CTourNodeWidget(QWidget* parent = nullptr);

    void setProject(int index, const OVK_ProjectInfo& project);
    int projectIndex() const { return m_index; }
    // The name and the stay, as the card shows them side by side.
    QString title() const;
    CTourNodeWnd* picture() const { return m_picture; }
    QToolButton* removeButton() const { return m_remove; }

signals:
    void edit(int index);
    void remove(int index);

public slots:
    void onEdit();
    void onClose();

private:
    CElidedLabel* m_title;
    QLabel* m_stay;
    QToolButton* m_remove;
    CTourNodeWnd* m_picture;
    int m_index = -1;
};
