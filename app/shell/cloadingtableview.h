// A table that covers itself with the loading animation while it is disabled, and whenever it
// is shown disabled.
#pragma once

#include <QTableView>

class CLoadingOverlay;

class CLoadingTableView : public QTableView
{
    Q_OBJECT

public:
    explicit CLoadingTableView(QWidget* parent = nullptr);

    CLoadingOverlay* loadingOverlay() const { return m_overlay; }

signals:
    void showLoading();
    void hideLoading();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void announceState();

    CLoadingOverlay* m_overlay;
};
