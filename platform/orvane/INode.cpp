/*
 * Keeps one empty ObjectState that nodes without an object answer.
 */
#include <orvane/INode.h>

const ObjectState& INode::NoObjectState()
{
    static const ObjectState none;
    return none;
}
