// The dialog in which the motion page edits its detection region: the grid over a freshly
// captured picture, with OK taking the cells into the dialog's copy of the region words, which
// the page writes into its record when it saves.
#pragma once

#include <QDialog>
#include <QRect>
#include <array>
#include <cstdint>

class CMotionDetectArea;
class QToolButton;

class CAreaSelect : public QDialog
{
    Q_OBJECT

public:
    static constexpr int kRegionWords = 32;

    explicit CAreaSelect(QWidget* parent = nullptr);

    // Counts beyond the 32 words and 32 bits of a word are cut to 32, negative ones to 0. The
    // region, when given, is 32 words; OK rewrites only the bits of the grid's cells.
    void initRegion(int rows, int columns, const uint32_t* region);
    void setPicture(const QString& path);
    void copyRegion(uint32_t* region) const;

    int rows() const { return m_rows; }
    int columns() const { return m_columns; }
    CMotionDetectArea* area() const { return m_area; }

public slots:
    void onbtnOK();
    void onbtnCancel();
    void onSelectAll();

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    int m_rows = 0;
    int m_columns = 0;
    std::array<uint32_t, kRegionWords> m_region{};
    QRect m_placement;
    CMotionDetectArea* m_area;
};
