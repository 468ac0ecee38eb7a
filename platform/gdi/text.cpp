// Fonts and text: LOGFONT to QFont, text metrics and extents, and text
// output drawn through a coverage mask (QPainter renders the glyphs, the
// layer composites them with the text colour, the background and the clip).

#include <QFontInfo>
#include <QFontMetrics>
#include <QPainter>
#include <QString>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <string_view>

#include "core/model.h"
#include "gdi/faces_qt.h"
#include "gdi/internal.h"

namespace os {

using namespace gdi;

namespace gdi {

namespace {

// Turns the selected LOGFONT into a sized QFont, measures text with it and draws it. Metrics does
// the conversion once for each font object, and CurrentMetrics is how the DC methods reach it.
// TextOut forwards to ExtTextOut, DrawTextEx wraps DrawText, and both routes end in DrawRun, which
// paints the optional background and then the glyph mask. DrawRun borrows the DC's clip and
// DrawText its alignment by overwriting the shared DcState for a while, so both must be put back
// before returning.
constexpr int kDefaultEm = 12;  // the character height of lfHeight 0
// Caps requested heights of either sign, so that an extreme lfHeight cannot ask Qt for enormous
// glyphs.
constexpr int kMaxEm = 4096;

// The length is passed explicitly, so the view needs no terminator.
QString ToQString(std::u16string_view s) {
  return QString::fromUtf16(s.data(), static_cast<qsizetype>(s.size()));
}

// Sets everything except the size, which Metrics works out afterwards because a cell height can
// only be resolved by measuring this font.
QFont BaseFont(const LOGFONT& lf) {
  // The face name picks one of the pictures' DejaVu faces; the name itself
  // stays in the LOGFONT (GetTextFace, GetObject give it back).
  const bool fixed = (lf.lfPitchAndFamily & 0x03) == FIXED_PITCH || (lf.lfPitchAndFamily & 0xF0) == FF_MODERN;
  QFont f = PictureFont(std::u16string_view(lf.lfFaceName), fixed, (lf.lfPitchAndFamily & 0xF0) == FF_ROMAN);
  // Without antialiasing a mask pixel is either covered or not. Without merging Qt does not borrow
  // missing glyphs from other fonts, so the output depends on the chosen face alone.
  f.setStyleStrategy(QFont::StyleStrategy(QFont::NoAntialias | QFont::NoFontMerging));
  // Zero or less means no preference and becomes normal; other values are held to 1 to 1000, the
  // range Qt accepts.
  const int weight = lf.lfWeight <= 0 ? FW_NORMAL : std::clamp<int>(lf.lfWeight, 1, 1000);
  f.setWeight(static_cast<QFont::Weight>(weight));
  f.setItalic(lf.lfItalic != 0);
  f.setUnderline(lf.lfUnderline != 0);
  f.setStrikeOut(lf.lfStrikeOut != 0);
  return f;
}

// The font is taken by value, so trying out sizes does not disturb the caller's copy.
int CellHeight(QFont f, int em) {
  f.setPixelSize(em);
  const QFontMetrics fm(f);
  return fm.ascent() + fm.descent();
}

}  // namespace

// The first call measures and stores the result in the font object; later calls return that, so a
// change to lf after the first use would have no effect. The reference lives as long as the stored
// metrics do.
const FontMetrics& Metrics(const FontObject& font) {
  if (font.realized) return *font.realized;
  auto m = std::make_shared<FontMetrics>();
  QFont f = BaseFont(font.lf);
  int em = kDefaultEm;
  if (font.lf.lfHeight < 0) {
    em = std::min(-font.lf.lfHeight, kMaxEm);
  } else if (font.lf.lfHeight > 0) {
    // A cell height: the character height whose ascent + descent comes closest.
    const int want = std::min(font.lf.lfHeight, kMaxEm);
    // Measuring at 100 pixels gives the ratio of cell to character height. If 100 yields a cell of
    // 116, a wanted cell of 20 gives 20 * 100 / 116, rounded to 17, and the loop then tries 15 to
    // 19. The lower bound of 1 prevents a division by zero.
    const int at100 = std::max(1, CellHeight(f, 100));
    const int guess = std::max(1, static_cast<int>(std::lround(want * 100.0 / at100)));
    em = guess;
    int bestDiff = std::abs(CellHeight(f, guess) - want);
    for (int c = std::max(1, guess - 2); c <= guess + 2; ++c) {
      const int d = std::abs(CellHeight(f, c) - want);
      // On a tie a larger size wins only if its cell does not exceed the wanted height: if 16 and
      // 17 both give 19 for a wanted 20, 17 is taken.
      if (d < bestDiff || (d == bestDiff && CellHeight(f, c) <= want && c > em)) {
        bestDiff = d;
        em = c;
      }
    }
  }
  f.setPixelSize(std::max(1, em));
  const QFontMetrics fm(f);
  m->font = f;
  m->ascent = fm.ascent();
  m->descent = fm.descent();
  m->height = m->ascent + m->descent;
  // A character height of 20 in a cell of 24 leaves 4. The floor of 0 covers faces whose cell is
  // smaller than the character height.
  m->internalLeading = std::max(0, m->height - em);
  m->externalLeading = std::max(0, fm.leading());
  m->averageWidth = fm.averageCharWidth();
  m->maxWidth = fm.maxWidth();
  m->escapementDegrees = font.lf.lfEscapement / 10.0;
  font.realized = m;
  return *m;
}

// This is the advance, the distance to where the next text would start, and not the extent of the
// ink, which can stick out on either side.
int TextWidth(const FontMetrics& m, std::u16string_view text) {
  return QFontMetrics(m.font).horizontalAdvance(ToQString(text));
}

}  // namespace gdi

namespace {

// Null gives an empty view whatever the count, and a negative count reads up to the terminator.
// Otherwise the count is taken as given, so that many characters must be readable.
std::u16string_view TextView(const char16_t* text, int count) {
  if (!text) return {};
  if (count < 0) return std::u16string_view(text);
  return std::u16string_view(text, static_cast<std::size_t>(count));
}

// The DC's font measured; null, so that no text is measured or drawn, where
// Qt runs without a GUI application.
const FontMetrics* CurrentMetrics(const DcState& s) {
  if (!detail::EnsureQtApplication()) return nullptr;
  const FontObject* f = LookupFont(s.a.font);
  // A font handle that no longer resolves falls back to the system font, so text can still be
  // measured and drawn.
  if (!f) f = LookupFont(GetStockObject(SYSTEM_FONT));
  return f ? &Metrics(*f) : nullptr;
}

// Draws a text run at a reference point with the DC's alignment.
void DrawRun(DcState& s, Point ref, std::u16string_view text, const int* dx, const Rect* clipRect,
             bool opaqueCell) {
  const FontMetrics* m = CurrentMetrics(s);
  if (!m || !s.Target()) return;
  const UINT align = s.a.textAlign;
  int width = 0;
  std::vector<int> offsets;
  // The caller's advances replace the font's own: {5, 6} puts the characters at 0 and 5 and makes
  // the run 11 wide. There must be one entry for each character.
  if (dx) {
    for (std::size_t i = 0; i < text.size(); ++i) {
      offsets.push_back(width);
      width += dx[i];
    }
  } else {
    width = TextWidth(*m, text);
  }
  double x0 = 0;
  // TA_CENTER contains the TA_RIGHT bit, so it is compared as a whole and tested first; otherwise
  // centred text would come out right-aligned. TA_BASELINE and TA_BOTTOM below overlap in the same
  // way.
  if ((align & TA_CENTER) == TA_CENTER) x0 = -width / 2.0;
  else if (align & TA_RIGHT) x0 = -width;
  // Offsets run downwards from the reference point. With ascent 15 and descent 4 the baseline is
  // at 15 for top, 0 for baseline and -4 for bottom alignment.
  double baseline = m->ascent;
  if ((align & TA_BASELINE) == TA_BASELINE) baseline = 0;
  else if (align & TA_BOTTOM) baseline = -m->descent;

  QTransform t;
  t.translate(ref.x, ref.y);
  // Escapement counts anticlockwise while Qt turns clockwise with y pointing down, hence the minus
  // sign.
  t.rotate(-m->escapementDegrees);
  const QRectF cell(x0, baseline - m->ascent, width, m->height);
  const QPolygonF cellOnDc = t.map(cell);

  // The clip rectangle applies to this run only, background cell included. Nothing may return
  // between here and the restore below, or the DC would keep the narrowed clip.
  std::optional<QRegion> savedClip = s.a.clip;
  if (clipRect) {
    const QRegion r(SafeRect(clipRect->left, clipRect->top, clipRect->right, clipRect->bottom));
    s.a.clip = s.a.clip ? s.a.clip->intersected(r) : r;
  }
  const QRect limit = s.Clip().boundingRect();
  // The background goes first, since it would otherwise cover the glyphs. As a mapped polygon it
  // turns with the text.
  if (opaqueCell) {
    QPainterPath p;
    p.addPolygon(cellOnDc);
    p.closeSubpath();
    PaintColor(s, PathMask(p, limit), s.a.bkColor);
  }
  // Italic and overhanging glyphs can leave their cell, so the mask is widened by half a line and
  // two pixels, 12 for a height of 20, and then cut to the visible area to keep it small.
  const int margin = m->height / 2 + 2;
  const QRect box = cellOnDc.boundingRect().toAlignedRect().adjusted(-margin, -margin, margin, margin) & limit;
  // The area is computed in 64 bits because the product of two ints could overflow. A mask over
  // the limit is not drawn, but the current position below still moves.
  if (!box.isEmpty() && static_cast<std::int64_t>(box.width()) * box.height() <= Surface::kMaxPixels) {
    Mask mask;
    mask.origin = box.topLeft();
    mask.image = QImage(box.size(), QImage::Format_Alpha8);
    // A new QImage has undefined contents, and leftover values would be painted as ink.
    mask.image.fill(0);
    {
      // The inner scope ends the painter before the mask is used.
      QPainter p(&mask.image);
      p.setRenderHint(QPainter::Antialiasing, false);
      p.setRenderHint(QPainter::TextAntialiasing, false);
      p.translate(-box.left(), -box.top());
      // The combined transform applies t first, taking run coordinates to the DC, and the earlier
      // translation second, taking the DC to the mask.
      p.setTransform(t, true);
      p.setFont(m->font);
      // Only the alpha reaches the mask; the text colour comes in with PaintColor.
      p.setPen(QColor(255, 255, 255, 255));
      const QString q = QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
      if (dx) {
        for (qsizetype i = 0; i < q.size(); ++i)
          p.drawText(QPointF(x0 + offsets[static_cast<std::size_t>(i)], baseline), QString(q[i]));
      } else {
        p.drawText(QPointF(x0, baseline), q);
      }
    }
    PaintColor(s, mask, s.a.textColor);
  }
  s.a.clip = savedClip;

  // Moves the current position along the writing direction: a width of 40 adds 40 to x at 0
  // degrees and takes 40 from y at 90.
  if (align & TA_UPDATECP) {
    const double rad = m->escapementDegrees * M_PI / 180.0;
    s.a.position.x += static_cast<int>(std::lround(width * std::cos(rad)));
    s.a.position.y -= static_cast<int>(std::lround(width * std::sin(rad)));
  }
}

}  // namespace

BOOL Dc::TextOut(int x, int y, const char16_t* text, int count) {
  const std::u16string_view view = TextView(text, count);
  Report(*state_, DcOp::TextOut, [&](DcCall& c) {
    c.points = {Point{x, y}};
    c.text = view;
  });
  // Has to follow the Report above: it silences the reports of the ExtTextOut call below, so the
  // caller sees one TextOut entry.
  ReportScope scope(*state_);
  return ExtTextOut(x, y, 0, nullptr, text, static_cast<UINT>(view.size()), nullptr);
}

BOOL Dc::ExtTextOut(int x, int y, UINT options, const Rect* rect, const char16_t* text, UINT count,
                    const int* dx) {
  DcState& s = *state_;
  // Null text is allowed with a count of 0, which lets a caller use ETO_OPAQUE just to fill a
  // rectangle.
  if (!text && count > 0) return false;
  Report(s, DcOp::ExtTextOut, [&](DcCall& c) {
    c.points = {Point{x, y}};
    if (rect) c.rect = *rect;
    c.flags = options;
    if (text) c.text.assign(text, count);
    if (dx && text) c.counts.assign(dx, dx + count);
  });
  // While a path is open the call is reported and succeeds, but nothing is painted.
  if (s.pathOpen) return true;
  if (count > 0 && !CurrentMetrics(s)) return false;
  if (rect && (options & ETO_OPAQUE)) {
    // The edges are put in order first, so left 30 and right 10 fill the columns from 10 to 30.
    Rect r = *rect;
    if (r.left > r.right) std::swap(r.left, r.right);
    if (r.top > r.bottom) std::swap(r.top, r.bottom);
    std::optional<QRegion> saved = s.a.clip;
    QPainterPath p;
    p.addRect(SafeRect(r.left, r.top, r.right, r.bottom));
    PaintColor(s, PathMask(p, s.Clip().boundingRect()), s.a.bkColor);
    s.a.clip = saved;
  }
  Point ref{x, y};
  // In this mode x and y are ignored and the text continues from the current position, which
  // DrawRun then advances.
  if (s.a.textAlign & TA_UPDATECP) ref = s.a.position;
  const std::u16string_view view(text ? text : u"", text ? count : 0);
  // The run paints its own cell only in OPAQUE mode and only if ETO_OPAQUE has not already filled
  // the rectangle.
  if (!view.empty())
    DrawRun(s, ref, view, dx, (rect && (options & ETO_CLIPPED)) ? rect : nullptr,
            s.a.bkMode == OPAQUE && !(rect && (options & ETO_OPAQUE)));
  return true;
}

int Dc::DrawTextEx(const char16_t* text, int count, Rect* rect, UINT format, DRAWTEXTPARAMS* params) {
  if (!params) return DrawText(text, count, rect, format);
  if (!rect || params->cbSize != sizeof(DRAWTEXTPARAMS)) return 0;
  // Margins are added in 64 bits and clamped, because an edge near the int limits would overflow.
  const auto narrow = [](std::int64_t v) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, INT32_MIN, INT32_MAX));
  };
  const Rect outer = *rect;
  Rect inner{narrow(std::int64_t{outer.left} + params->iLeftMargin), outer.top,
             narrow(std::int64_t{outer.right} - params->iRightMargin), outer.bottom};
  const int height = DrawText(text, count, &inner, format);
  // The margins are added back around the measured text. With left 10, margins 3 and 2 and a width
  // of 50, the inner right edge is 63 and the result 65.
  if (format & DT_CALCRECT) *rect = Rect{outer.left, inner.top, narrow(std::int64_t{inner.right} + params->iRightMargin), inner.bottom};
  params->uiLengthDrawn = static_cast<UINT>(TextView(text, count).size());
  return height;
}

int Dc::DrawText(const char16_t* text, int count, Rect* rect, UINT format) {
  DcState& s = *state_;
  if (!rect) return 0;
  const FontMetrics* m = CurrentMetrics(s);
  if (!m) return 0;
  std::u16string all(TextView(text, count));
  // Reported before the prefixes are stripped, so a recorder sees the text as passed in; measuring
  // is not reported.
  if (!(format & DT_CALCRECT))
    Report(s, DcOp::DrawText, [&](DcCall& c) {
      c.rect = *rect;
      c.text = all;
      c.flags = format;
    });
  // A single ampersand is dropped and a double one becomes one, so "A&&B &C" turns into "A&B C".
  // This precedes measuring, so widths leave the prefixes out.
  if (!(format & DT_NOPREFIX)) {
    std::u16string out;
    for (std::size_t i = 0; i < all.size(); ++i) {
      if (all[i] == u'&') {
        if (i + 1 < all.size() && all[i + 1] == u'&') {
          out += u'&';
          ++i;
        }
        continue;
      }
      out += all[i];
    }
    all = std::move(out);
  }
  std::vector<std::u16string> lines;
  if (format & DT_SINGLELINE) {
    std::u16string one;
    for (char16_t c : all)
      if (c != u'\r' && c != u'\n') one += c;
    lines.push_back(one);
  } else {
    std::u16string cur;
    for (char16_t c : all) {
      if (c == u'\r') continue;
      if (c == u'\n') {
        lines.push_back(cur);
        cur.clear();
      } else {
        cur += c;
      }
    }
    // The last line is added even if empty, so "a\n" counts as two lines and empty text as one.
    // Carriage returns are skipped, which makes CR LF a single break.
    lines.push_back(cur);
  }
  const int lineHeight = m->height;
  const int textHeight = lineHeight * static_cast<int>(lines.size());
  if (format & DT_CALCRECT) {
    int w = 0;
    for (const auto& l : lines) w = std::max(w, TextWidth(*m, l));
    rect->right = rect->left + w;
    rect->bottom = rect->top + textHeight;
    return textHeight;
  }
  int y = rect->top;
  const QRect area = SafeRect(rect->left, rect->top, rect->right, rect->bottom);
  // Vertical placement applies to single lines only. A line of 20 in a rectangle 100 high starts
  // 40 below its top.
  if ((format & DT_SINGLELINE) && (format & DT_VCENTER)) y = area.top() + (area.height() - lineHeight) / 2;
  else if ((format & DT_SINGLELINE) && (format & DT_BOTTOM)) y = rect->bottom - lineHeight;
  // DrawRun reads the DC's alignment, while x and y here are top left corners. Overriding it also
  // drops TA_UPDATECP, so the current position stays put.
  const UINT savedAlign = s.a.textAlign;
  s.a.textAlign = TA_LEFT | TA_TOP;
  for (const auto& l : lines) {
    const int w = TextWidth(*m, l);
    int x = rect->left;
    if (format & DT_CENTER) x = area.left() + (area.width() - w) / 2;
    else if (format & DT_RIGHT) x = rect->right - w;
    // An empty line draws nothing but still takes up its height.
    if (!l.empty())
      DrawRun(s, Point{x, y}, l, nullptr, (format & DT_NOCLIP) ? nullptr : rect, s.a.bkMode == OPAQUE);
    y += lineHeight;
  }
  s.a.textAlign = savedAlign;
  return textHeight;
}

BOOL Dc::GetTextMetrics(TEXTMETRIC* tm) const {
  const FontObject* f = LookupFont(state_->a.font);
  const FontMetrics* m = CurrentMetrics(*state_);
  if (!tm || !f || !m) return false;
  *tm = TEXTMETRIC{};
  tm->tmHeight = m->height;
  tm->tmAscent = m->ascent;
  tm->tmDescent = m->descent;
  tm->tmInternalLeading = m->internalLeading;
  tm->tmExternalLeading = m->externalLeading;
  tm->tmAveCharWidth = m->averageWidth;
  tm->tmMaxCharWidth = m->maxWidth;
  tm->tmWeight = f->lf.lfWeight <= 0 ? FW_NORMAL : f->lf.lfWeight;
  tm->tmItalic = f->lf.lfItalic ? 1 : 0;
  tm->tmUnderlined = f->lf.lfUnderline ? 1 : 0;
  tm->tmStruckOut = f->lf.lfStrikeOut ? 1 : 0;
  const bool fixed = QFontInfo(m->font).fixedPitch();
  // TMPF_FIXED_PITCH works the other way round from its name: the bit is set for variable pitch
  // fonts.
  tm->tmPitchAndFamily = static_cast<BYTE>((fixed ? 0 : TMPF_FIXED_PITCH) | TMPF_VECTOR | TMPF_TRUETYPE |
                                           (f->lf.lfPitchAndFamily & 0xF0));
  tm->tmCharSet = f->lf.lfCharSet;
  return true;
}

BOOL Dc::GetTextExtentPoint32(const char16_t* text, int count, Size* size) const {
  const FontMetrics* m = CurrentMetrics(*state_);
  // Unlike in TextOut, a negative count is refused. Null text with count 0 succeeds with width 0
  // and the font's height.
  if (!size || !m || (!text && count > 0) || count < 0) return false;
  size->cx = text ? TextWidth(*m, std::u16string_view(text, static_cast<std::size_t>(count))) : 0;
  size->cy = m->height;
  return true;
}

int Dc::GetTextFace(int count, char16_t* face) const {
  const FontObject* f = LookupFont(state_->a.font);
  if (!f) return 0;
  std::u16string_view name(f->lf.lfFaceName);
  if (name.empty()) name = u"DejaVu Sans";
  // Without a buffer the result is the size needed, terminator included, 6 for "Arial". With one
  // it is the number copied: a count of 3 stores "Ar" and returns 2.
  if (!face) return static_cast<int>(name.size()) + 1;
  if (count <= 0) return 0;
  const int n = std::min<int>(static_cast<int>(name.size()), count - 1);
  std::copy_n(name.data(), n, face);
  face[n] = 0;
  return n;
}

int TitleBarWidth(const char16_t* title) {
  // The icon and the three buttons of a title bar take about 24 pixels
  // each, its margins some 16 more.
  constexpr int kIconAndButtons = 4 * 24 + 16;
  const std::u16string_view text = title ? title : u"";
  HDC dc = CreateCompatibleDC(nullptr);
  const HFONT font = CreateFont(-11, 0, 0, 0, FW_BOLD, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, u"DejaVu Sans");
  const HGDIOBJ old = dc->SelectObject(font);
  // Starts at zero, so if the text cannot be measured the result is the fixed part alone, 4 * 24 +
  // 16 = 112.
  Size size{};
  dc->GetTextExtentPoint32(text.data(), static_cast<int>(text.size()), &size);
  // The font has to leave the DC before it is deleted.
  dc->SelectObject(old);
  DeleteObject(font);
  DeleteDC(dc);
  return size.cx + kIconAndButtons;
}

}  // namespace os
