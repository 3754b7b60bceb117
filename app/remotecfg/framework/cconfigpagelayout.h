// The layout every function of the configuration window stands in: the function's form at one
// margin from its edges, and under the form one row of command buttons at the right, each of one
// height and least width and kept apart, so that the buttons stand in the same place on every
// page.
#pragma once

#include <QVBoxLayout>

class QHBoxLayout;
class QToolButton;

class CConfigPageLayout : public QVBoxLayout
{
public:
    static constexpr int kMargin = 40;

    explicit CConfigPageLayout(QWidget* page);

    // The form takes the room above the buttons; its own margins stay 0, the page's are kept.
    void addForm(QLayout* form);
    void addForm(QWidget* form);
    // A button at the right end of the row, under the name the skin styles command buttons by.
    QToolButton* addCommand(const QString& text);

protected:
    // The skin's style sheet gives buttons its own least height when it polishes them, before
    // they show: the row's height is set again then.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* m_page;
    QHBoxLayout* m_commands;
};
