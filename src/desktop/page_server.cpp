/*
 * Answers each request with one reply of the same number by driving a single PageDocument, which
 * keeps the page between calls.
 */
#include "desktop/page_server.h"

#include "desktop/png_io.h"

namespace desktop::pages {

Reply PageServer::handle(const Request& request) {
  Reply reply;
  reply.seq = request.seq;
  // A Hello replaces the document, and any page in it, under the new limits. Another kind coming
  // first gets a document with the limits held so far.
  if (request.kind == RequestKind::Hello || !doc_) {
    if (request.kind == RequestKind::Hello) limits_ = request.limits;
    doc_ = std::make_unique<PageDocument>(limits_);
    if (request.kind == RequestKind::Hello) return reply;
  }
  // Noted before the request runs, so that a page lost on the way can be told from one that was
  // never there.
  const bool hadPage = doc_->hasPage();
  switch (request.kind) {
    case RequestKind::Hello: break;
    case RequestKind::Load: {
      PageDocument::Loaded loaded = doc_->load(request.body, request.url, request.width, request.height);
      reply.failed = loaded.failed;
      reply.detail = loaded.detail;
      reply.title = loaded.title;
      reply.pictures = loaded.pictures;
      reply.canvas = doc_->canvas();
      // Leaves before the check for a lost page: a load that fails says so in `failed`, not in
      // `pageLost`.
      return reply;
    }
    case RequestKind::Picture: {
      if (!hadPage) {
        reply.failed = "no_page";
        return reply;
      }
      PngLimits png;
      png.maxSide = request.maxSide;
      png.maxBytes = request.maxBytes;
      std::string why;
      auto pixels = decodePng(request.body, png, &why);
      if (!pixels) {
        reply.failed = "picture";
        reply.detail = why;
        return reply;
      }
      // Worked out before `pixels` is moved away; 100 x 50 gives 20000.
      reply.pictureBytes = std::uint64_t(pixels->width()) * std::uint64_t(pixels->height()) * 4;
      doc_->setPicture(request.url, std::move(pixels));
      reply.canvas = doc_->canvas();
      break;
    }
    case RequestKind::Resize:
      doc_->resize(request.width, request.height);
      reply.canvas = doc_->canvas();
      break;
    case RequestKind::Pointer: {
      bool redrawn = false;
      reply.link = doc_->pointer(PageDocument::Pointer(request.pointer), request.x, request.y, redrawn);
      if (redrawn) reply.canvas = doc_->canvas();
      break;
    }
  }
  if (hadPage && !doc_->hasPage()) {
    reply.pageLost = true;
    reply.failed = "layout_error";
    reply.detail = doc_->error();
    reply.canvas.reset();
  }
  return reply;
}

}  // namespace desktop::pages
