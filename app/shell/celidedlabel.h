// A one-line label for a text that may be longer than its room, such as a name an operator
// typed: it shows the text as plain text, ended with "…" where it does not fit, and then offers
// the whole text as its tip, which follows the text while it is up.
#pragma once

#include <QLabel>
#include <QString>

class CElidedLabel : public QLabel
{
    Q_OBJECT

public:
    explicit CElidedLabel(const QString& text = QString(), QWidget* parent = nullptr);

    void setFullText(const QString& text);
    QString fullText() const { return m_full; }

    // The whole text's width is wanted, any width down to the ellipsis taken: the label gives way
    // rather than pushing its neighbours, and what it shows never changes what it asks for.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    // A font given after the text was fitted, as by a style sheet, fits the text again in it.
    void changeEvent(QEvent* event) override;

private:
    void showFitting();

    QString m_full;
};
