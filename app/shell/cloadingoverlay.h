// The busy cover of a page or table: a child over the whole owner with the skin's loading
// animation in its middle, shown while the owner is disabled.
#pragma once

#include <QWidget>
#include <memory>

class QLabel;
class QMovie;

class CLoadingOverlay : public QWidget
{
    Q_OBJECT

public:
    explicit CLoadingOverlay(QWidget* owner);
    ~CLoadingOverlay() override;

    QMovie* movie() const { return m_movie.get(); }

    // Wires the owner's showLoading() and hideLoading() to this cover.
    template <class Owner> void follow(Owner* owner)
    {
        connect(owner, &Owner::showLoading, this, &CLoadingOverlay::showLoading);
        connect(owner, &Owner::hideLoading, this, &CLoadingOverlay::hideLoading);
    }

public slots:
    void showLoading();
    void hideLoading();

private:
    QLabel* m_picture;
    std::unique_ptr<QMovie> m_movie;
};
