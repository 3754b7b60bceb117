// A large button of a button panel: its icon above its text, the text broken between words onto
// the lines under the icon. The button keeps its size while the text fits and grows wider, never
// taller, when a translation needs more room, so no text is shortened.
#pragma once

#include <QSize>
#include <QString>
#include <QToolButton>

class CPanelButton : public QToolButton
{
    Q_OBJECT

public:
    // The icon takes the size minus 40 px each way.
    CPanelButton(const QString& text, const QSize& size, QWidget* parent = nullptr);

protected:
    void changeEvent(QEvent* event) override;
    void initStyleOption(QStyleOptionToolButton* option) const override;

private:
    // Lines of text that fit under the icon.
    int lineCount() const;
    void fitWidth();

    QSize m_size;
};
