// A table that covers itself with the loading animation while it is disabled, and whenever it
// is shown disabled; an empty table can say why it is empty.
#pragma once

#include <QTableView>

class CLoadingOverlay;

class CLoadingTableView : public QTableView
{
    Q_OBJECT

public:
    explicit CLoadingTableView(QWidget* parent = nullptr);

    CLoadingOverlay* loadingOverlay() const { return m_overlay; }
    QString emptyNote() const { return m_emptyNote; }

public slots:
    // A text shown in the middle of the table while it has no rows; empty shows none.
    void setEmptyNote(const QString& note);

signals:
    void showLoading();
    void hideLoading();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void announceState();

    CLoadingOverlay* m_overlay;
    QString m_emptyNote;
};
