// A page that covers itself with the loading animation while it is disabled, so that a page
// waiting for a device's answer shows it is busy.
#pragma once

#include <QWidget>

class CLoadingOverlay;

class CLoadingWidget : public QWidget
{
    Q_OBJECT

public:
    explicit CLoadingWidget(QWidget* parent = nullptr);

    CLoadingOverlay* loadingOverlay() const { return m_overlay; }

signals:
    void showLoading();
    void hideLoading();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    CLoadingOverlay* m_overlay;
};
