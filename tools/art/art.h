// The art generator's drawing routines by kind of picture; DrawPicture picks one for each entry
// of the picture catalogue.
#pragma once

#include "presentation/picture_catalogue.h"
#include "tools/art/canvas.h"

namespace qh::art {

using presentation::PictureRequest;

// The pictures of one catalogue entry; empty (and `problem` set) when there is no routine for it.
Drawing DrawPicture(const PictureRequest& request, std::string* problem);

// By kind (each in its own file).
Drawing DrawFigurePicture(const PictureRequest& request, std::string* problem);
Drawing DrawSpecialFigure(const PictureRequest& request, std::string* problem);
Drawing DrawProp(const PictureRequest& request, std::string* problem);
Drawing DrawIcon(const PictureRequest& request, std::string* problem);
Drawing DrawBackground(const PictureRequest& request, std::string* problem);
Drawing DrawPagePicture(const PictureRequest& request, std::string* problem);
// The pictures of the page's lessons ("tutorial_..."), asked for by the page's pictures.
Drawing DrawTutorialPicture(const std::string& id, std::string* problem);

// One still picture of w x h with its pivot at (px, py).
Drawing Still(int w, int h, double px, double py);

}  // namespace qh::art

namespace qh::art {
// The table and the book's still pictures ("table", "book_cover", "book_cover_en", ...).
Drawing BookPicture(const std::string& id);
// The pictures of the book's own pages (contents, arrows, outro, ending); book.cpp.
bool IsBookPagePicture(const std::string& id);
Drawing DrawBookPagePicture(const PictureRequest& request, std::string* problem);
// A prop drawn into an existing picture at its origin, for icons that show a prop small.
void DrawPropInto(cairo_t* cr, const std::string& id, int phase, int frames);
// The size in scene units of a frame cell of a layout ("wide3", ...), in pixels.
void CellSize(const std::string& layout, int* width, int* height);
}  // namespace qh::art
