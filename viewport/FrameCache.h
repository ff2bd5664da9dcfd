// A viewport's damage rectangles and its frame cache.
//
// The redraw repaints only what is damaged: a foreground and a background
// rectangle, each with a redraw-everything flag.  After drawing the
// background a viewport may keep a copy of its graphics window's colour
// buffer (and depth buffer), so that foreground-only redraws start from the
// copy instead of drawing the background again.
//
// Viewport::frameCacheCurrent is the cache's one flag: 1 when the saved
// frame matches the picture or no frame can be saved, 0 when the next
// redraw must paint in two passes to save it.  The scene's redraw names the
// same flag "frame cache invalid"; its two operations are answered here in
// this sense (IsViewportFrameCacheCurrent, MarkViewportFrameCacheCurrent),
// or the driver would redraw every frame from scratch, or never.
//
// The steps take the viewport by reference; the viewport services'
// forwarding functions of the same names take a pointer.  Rectangles are
// window pixels; a damage rectangle is empty in the sense of IsRectEmpty.
#pragma once

#include <services/Viewport.h>

#include <tessal/Box2.h>

#include <windows.h>

// ---- damage ----
// Marks the foreground for a full redraw, the background too when
// keepBackground is 0.  Answers 1.
int InvalidateViewport(Viewport& vp, int keepBackground);
// True when no full foreground redraw is pending.
BOOL IsViewportValid(const Viewport& vp);
void AddViewportDamageRect(Viewport& vp, const RECT& rect);
void AddViewportBkgDamageRect(Viewport& vp, const RECT& rect);
// With the matching dirty flag set, the whole window and true; else false
// when the rectangle is empty, else the rectangle and true.
BOOL GetViewportDamageRect(Viewport& vp, Box2& out);
BOOL GetViewportBkgDamageRect(Viewport& vp, Box2& out);
BOOL HasViewportDamage(const Viewport& vp);
BOOL HasViewportBkgDamage(const Viewport& vp);
// Empties the rectangle and clears the matching dirty flag.
void ClearViewportDamage(Viewport& vp);
void ClearViewportBkgDamage(Viewport& vp);
// (0, 0) to the window's width and height.
void GetViewportRect(Viewport& vp, Box2& out);
// The graphics window shows the rectangle at its next update; a viewport
// neither enabled nor active ignores it.
void InvalidateViewportRect(Viewport& vp, const Box2& rect);
// Clamps the rectangle to the window in place and clears it, with the
// background image when the viewport shows one.
void ClearViewportRect(Viewport& vp, Box2& rect);

// ---- frame cache ----
BOOL ViewportCanCacheFrame(Viewport& vp);
BOOL ViewportCanCacheDepth(Viewport& vp);
// Keeps a copy of the colour buffer, and of the depth buffer when this
// frame draws with one.  The blocks are reused while the sizes stay.
void SaveViewportFrame(Viewport& vp);
// Writes the saved frame back inside the rectangle; 0 when none is kept
// (the caller then repaints the background there itself).
int RestoreViewportFrame(Viewport& vp, const Box2& rect);
// After a single-pass redraw: a viewport that can cache must be painted in
// two passes next time.  Answers whether it can cache.
BOOL TestViewportFrameCache(Viewport& vp);
// After a two-pass redraw saved the frame.
void MarkViewportFrameCacheCurrent(Viewport& vp);
BOOL IsViewportFrameCacheCurrent(const Viewport& vp);
void FreeViewportFrameBuffers(Viewport& vp);
