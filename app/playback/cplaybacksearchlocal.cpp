#include "cplaybacksearchlocal.h"

#include "cdevicetree.h"

#include <QDateTimeEdit>
#include <QGridLayout>
#include <QLabel>
#include <QToolButton>

CPlaybackSearchLocal::CPlaybackSearchLocal(QWidget* parent)
    : QWidget(parent), m_tree(new CDeviceTreeWidget(this, CDeviceTree::LocalRecordMode)),
      m_span(this)
{
    setObjectName(QStringLiteral("PlaybackSearchLocal"));
    m_tree->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);

    QToolButton* search = CRecordSearchSpan::searchButton(tr("Search"));
    QGridLayout* layout = CRecordSearchSpan::grid(this);
    layout->addWidget(m_tree, 0, 0, 1, 3);
    layout->addWidget(CRecordSearchSpan::label(tr("Begin")), 2, 0);
    layout->addWidget(m_span.begin(), 2, 1, 1, 2);
    layout->addWidget(CRecordSearchSpan::label(tr("End")), 3, 0);
    layout->addWidget(m_span.end(), 3, 1, 1, 2);
    layout->addWidget(search, 4, 0, 1, 3);

    CRecordSearchSpan::connectSearch(this, m_tree, search);
}

void CPlaybackSearchLocal::onSearch()
{
    if (!m_span.accept(tr("The begin time should be earlier than the end time!"),
                       tr("Time mode can only search a day of record!")))
        return;
    emit preSearchRecord();
    emit getSelectedChannels();
}

void CPlaybackSearchLocal::onGetedSearchedChannel(long device, int channel)
{
    emit queryRecord(device, channel, m_span.begin()->dateTime(), m_span.end()->dateTime(), 0);
}

void CPlaybackSearchLocal::onChangeRecordPannelType(int type)
{
    m_span.setPanelType(type);
}
