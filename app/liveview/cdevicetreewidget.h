// The device tree panel: the device tree and the list of saved view projects under two title
// buttons; relays the tree's requests, answers which channels are checked and removes views.
#pragma once

#include <QFrame>
#include <QPersistentModelIndex>

class CDeviceTree;
class CMyListView;
class QAction;
class QToolButton;

class CDeviceTreeWidget : public QFrame
{
    Q_OBJECT

public:
    CDeviceTreeWidget(QWidget* parent, int mode);

    CDeviceTree* tree() const { return m_tree; }
    CMyListView* viewList() const { return m_viewList; }
    // The width a page gives the panel: at least the page's own, and enough that the default
    // group, the one group name of the program's texts, shows whole in the language shown.
    int sideWidth(int least) const;

signals:
    void realPlay(long device, int channel, int stream);
    void stopRealPlay(long device, int channel);
    void playDevice(long device, int stream);
    void stopDevice(long device);
    void rebootDevice(long device);
    void synDeviceTime(long device);
    void talk(long device);
    void removeGroup(long group);
    void channelClicked(long device, int channel);
    void channelSelected(long device, int channel);
    void noticeHasSelectedChannels(bool selected);
    void doubleClickedView(int view);

public slots:
    void onGetSelectedChannels();
    void onSelectDeviceChannel(long device, int channel);
    void onChangeDeviceTreeStatue(int status);
    void onViewRowClicked(QModelIndex index);
    void onViewRowDoubleClicked(QModelIndex index);
    void onViewRightClicked(QModelIndex index);
    void onViewCommand(int command);

private:
    QToolButton* addTitleButton(const QString& text);

    CDeviceTree* m_tree;
    CMyListView* m_viewList;
    QAction* m_removeAction;
    // Persistent: rows of the list come and go while its menu is open.
    QPersistentModelIndex m_viewIndex;
};
