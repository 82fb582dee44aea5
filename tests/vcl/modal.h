#pragma once
// Helpers of the window tests: act on the next modal window once its loop runs.
#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <functional>

namespace testing_modal {

// Calls `act` with the modal window as soon as one is shown (from inside its loop).
inline void WhenModal(std::function<void(QWidget*)> act)
{
    auto* poll = new QTimer;
    poll->setInterval(5);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, act] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible())
            return;
        poll->stop();
        poll->deleteLater();
        act(modal);
    });
    poll->start();
}

} // namespace testing_modal
