/*
 * Chooses how a modal question gets its answer. The static build returns a fixed default, batch
 * mode asks the seam for an answer without showing a box, and other runs go to the modal wrappers.
 * The batch flag is shared by StandinModal and ModalRoadCanShow, so one switch governs both
 * answering and the permission to show UI.
 */
#include <baskel/StandinModal.h>

#include <atomic>

#include "intern/ModalRoad.h"

#ifndef BASKEL_STATIC
#include <modal/ModalQuestion.h>
#endif

namespace {

// Atomic, so one thread may switch the mode while another is asking.
std::atomic<bool> g_batch{false};

// The default button of a message box style, for runs without a seam.
INT_PTR DefaultMessageBoxAnswer(UINT style)
{
    // The mask drops icon and modality bits: MB_YESNO | MB_ICONWARNING still selects the MB_YESNO
    // case and answers IDYES.
    switch (style & MB_TYPEMASK) {
    case MB_OKCANCEL:
        return IDOK;
    case MB_ABORTRETRYIGNORE:
        return IDABORT;
    case MB_YESNOCANCEL:
    case MB_YESNO:
        return IDYES;
    case MB_RETRYCANCEL:
        return IDRETRY;
    default:
        return IDOK;
    }
}

#ifndef BASKEL_STATIC
ModalQuestion ToQuestion(StandinModalKind kind, const StandinModalArgs& args)
{
    ModalQuestion q;
    q.kind = kind == StandinModalKind::MessageBox ? ModalKind::MessageBox : ModalKind::Dialog;
    q.style = args.style;
    return q;
}
#endif

} // namespace

namespace baskel {

bool ModalRoadCanShow()
{
#ifdef BASKEL_STATIC
    return false;
#else
    return !g_batch.load() && !Modal::IsScripted();
#endif
}

} // namespace baskel

INT_PTR StandinModal(StandinModalKind kind, const StandinModalArgs& args)
{
#ifdef BASKEL_STATIC
    return kind == StandinModalKind::MessageBox ? DefaultMessageBoxAnswer(args.style) : IDCANCEL;
#else
    if (g_batch.load()) {
        // For a message box 0 counts as no answer and is replaced by the default of its style; for
        // a dialog 0 is passed on as its result.
        const INT_PTR answer = Modal::AnswerWithDefault(ToQuestion(kind, args));
        return kind == StandinModalKind::MessageBox && answer == 0 ? DefaultMessageBoxAnswer(args.style) : answer;
    }
    if (kind == StandinModalKind::MessageBox)
        return ModalMessageBoxA(args.owner, args.text, args.caption, args.style);
    return ModalDialogBoxA(args.instance, args.dialogTemplate, args.owner, args.proc, args.param);
#endif
}

void SetStandinBatchMode(bool batch)
{
    g_batch = batch;
}

bool GetStandinBatchMode()
{
    return g_batch.load();
}

bool StandinCanShowUI()
{
    return baskel::ModalRoadCanShow();
}

void BaskelSetTestAnswer(StandinModalKind, INT_PTR value)
{
#ifdef BASKEL_STATIC
    (void)value;
#else
    Modal::QueueAnswer(value);
#endif
}
