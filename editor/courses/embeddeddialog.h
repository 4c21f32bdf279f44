#pragma once

#include <QDialog>

// A QDialog used as a part of a window (the editor home, its course list, the editor page).
// Escape reaches a dialog's reject(), which hides it: inside another window that leaves a
// blank area with nothing to bring the part back. Inside a window it ignores reject(); shown
// as a window of its own it closes as any dialog does.
class EmbeddedDialog : public QDialog
{
    Q_OBJECT
public:
    explicit EmbeddedDialog(QWidget *parent = nullptr);
    ~EmbeddedDialog() override;

    void reject() override;
};
