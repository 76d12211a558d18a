/*
 * Only records the width and height it was constructed with.
 */
#include "platform/ImageList.h"

TImageList::TImageList(QObject* parent, int width, int height)
    : QObject(parent), Width(width), Height(height) {}
