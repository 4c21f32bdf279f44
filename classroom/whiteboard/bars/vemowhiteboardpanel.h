#pragma once

#include <QString>

class QBoxLayout;
class QToolButton;
class QWidget;

// The drop shadow of the player's floating tool widgets.
void applyWhiteBoardShadow(QWidget *widget);

// What the whiteboard's bars and dialogs share: their dark rounded panel and their pictures,
// compiled in under the path of the whiteboard's resource package.
namespace VEMOWhiteBoardPanel {

// A rounded rectangle of radius 9 in "#454961" over the whole widget.
void paintRoundedPanel(QWidget *widget);
// Sets up the pictures (once; imagePath does it too). Where the whiteboard's resource package
// is registered as well, its pictures of the same names are the ones shown.
void initImages();
// A picture of the package, by its path under the package's image folder.
QString imagePath(const char *relative);
// A tool button of a bar's form, appended to layout.
QToolButton *addToolButton(QWidget *bar, QBoxLayout *layout, const char *objectName, const QString &text,
                           const char *icon, bool checkable);

} // namespace VEMOWhiteBoardPanel
