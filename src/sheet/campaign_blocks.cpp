/*
 * Draws two blocks of the PDF sheet, where y grows upwards and drawing down the page means
 * subtracting. The portrait has a fixed place below CONTENT_TOP and leaves the page flow alone.
 * The advancement list starts at the flow's position, moves to new pages as it needs them and
 * hands the position back.
 */
#include "sheet/campaign_blocks.h"

#include <algorithm>
#include <cmath>

#include "config/config.h"
#include "model/text_summary.h"
#include "sheet/portrait_image.h"
#include "sheet/sheet_helpers.h"

namespace rolk::sheet {
namespace {

constexpr double ROW_H = mm(5);
constexpr double PAD = mm(1);

}  // namespace

void draw_portrait(PdfCanvas& c, const std::string& image_bytes) {
  const DecodedPng decoded = decode_portrait(image_bytes);
  const double top = CONTENT_TOP;
  rr(c, PORTRAIT_BOX_X, top - PORTRAIT_BOX_W, PORTRAIT_BOX_W, PORTRAIT_BOX_W, C_WHITE, C_RULE, 0.4);
  const double room = PORTRAIT_BOX_W - 2 * PAD;
  // The smaller ratio fits both sides and keeps the proportions: a 200 by 100 image fills the
  // width and leaves a quarter of `room` above and below.
  const double scale = std::min(room / decoded.width, room / decoded.height);
  const double w = decoded.width * scale;
  const double h = decoded.height * scale;
  const double x = PORTRAIT_BOX_X + PAD + (room - w) / 2;
  const double y = top - PAD - room + (room - h) / 2;
  c.image(c.load_image(decoded), x, y, w, h);
}

double draw_advancement(PageFlow& flow, const CharacterReport& report, double reserve) {
  PdfCanvas& c = flow.canvas();
  // Must come before flow.y is read, as making room can move it. ROW_H here is the line of earned
  // totals.
  flow.make_room(mm(1) + SECT_H + ROW_H + reserve);
  double y = section(c, M, flow.y - mm(1), FULL_W, t("pdf_advancement", "Advancement"));
  draw_text(c, M + 2, y - mm(3.5), earned_text(report.earned_cp, report.earned_sp), Font::HelveticaBold, 8,
            C_BLACK);
  y -= ROW_H;

  const double date_w = mm(22);
  const double amount_w = mm(30);
  const double note_x = M + date_w + 2 * amount_w;
  for (std::size_t i = 0; i < report.awards.size(); ++i) {
    if (!flow.fits(y, ROW_H)) {
      flow.new_page();
      // The totals are not repeated, and the stripes go on from `i`.
      y = section(c, M, flow.y, FULL_W, t("pdf_advancement_cont", "Advancement (continued)"));
    }
    const AwardLine& a = report.awards[i];
    rr(c, M, y - ROW_H, FULL_W, ROW_H, stripe(i));
    const double base = y - mm(3.5);
    draw_text(c, M + 2, base, a.date, Font::Helvetica, 7.5, C_DIM);
    draw_fitted(c, M + date_w, base, a.cp.signed_text() + " " + t("label_cp", "CP"), Font::Helvetica, 7.5,
                amount_w - 2);
    draw_fitted(c, M + date_w + amount_w, base,
                a.sp.signed_text() + " " + without_trailing_colons(t("label_sp_display", "SP:")),
                Font::Helvetica, 7.5, amount_w - 2);
    draw_text(c, note_x, base, truncated(c, a.note, Font::Helvetica, 7.5, M + FULL_W - note_x - 2),
              Font::Helvetica, 7.5);
    y -= ROW_H;
  }
  // The loop moves only the local `y`; without this the next block would be drawn over the rows.
  flow.y = y;
  return y;
}

}  // namespace rolk::sheet
