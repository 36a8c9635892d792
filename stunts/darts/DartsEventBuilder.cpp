/*
 * Builds a dart board from the event's JSON: a node at the board's pose, a static frame, and one
 * hidden template body per piece, handed to a DartController. ReadBoard turns the JSON into a
 * Board, and BoardBuilder turns that into scene objects. The order matters: the frame comes before
 * the pieces, which copy its colliders into their ignore lists, and neighbours are linked once the
 * pieces exist. Piece positions and the frame are laid out in the board's own plane, so the yaw of
 * the node turns the board as a whole.
 */
#include "stunts/darts/DartsEventBuilder.h"

#include <algorithm>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshRenderer.h"
#include "race/track/MeshWriter.h"
#include "race/track/StuntSection.h"
#include "race/track/TrackJsonReader.h"
#include "stunts/darts/DartController.h"
#include "stunts/session/StuntBlockBuilder.h"

namespace baton {

namespace {

using Reader = TrackJsonReader;

constexpr float kTouchGap = 0.05f;   // pieces closer than this at an edge are neighbours, metres
constexpr float kFrameWidth = 0.4f;  // posts and beam, metres
constexpr float kFrameGap = 0.1f;    // between the pieces and the frame, metres
// Highest score first; ranks past the last colour take the last one.
const std::vector<glm::vec4> kRankColors{{0.85f, 0.12f, 0.10f, 1.0f}, {0.95f, 0.80f, 0.10f, 1.0f},
                                         {0.15f, 0.40f, 0.85f, 1.0f}, {0.20f, 0.65f, 0.25f, 1.0f},
                                         {0.92f, 0.92f, 0.90f, 1.0f}, {0.15f, 0.15f, 0.15f, 1.0f}};
const glm::vec3 kFrameColor{0.35f, 0.25f, 0.18f};

struct Piece {
    glm::vec2 position{0.0f};  ///< in the board, metres right of and above its centre
    glm::vec2 size{1.0f};
    int score = 0;
};

struct Board {
    // Where the board's centre is in the world and how it is turned; piece positions are relative
    // to it.
    StuntPose pose;
    std::vector<Piece> pieces;
    float depth = 0.6f;
    // The mass of each piece, not of the whole board.
    float mass = 30.0f;
    // World height of the posts' lower end; when unset, the posts end level with the lowest piece.
    std::optional<float> frameFoot;
};

Piece ReadPiece(const Reader& r) {
    r.ExpectKeys({"position", "size", "score"});
    Piece p;
    p.position = r.At("position").Vec2();
    const Reader size = r.At("size");
    p.size = size.Vec2();
    // Either side out of range is enough to refuse the piece, so a size of 1 by 0.01 fails.
    if (glm::any(glm::lessThan(p.size, glm::vec2(0.05f))) || glm::any(glm::greaterThan(p.size, glm::vec2(50.0f))))
        size.Fail("must be a width and a height of 0.05 .. 50 m");
    p.score = r.At("score").Int(0, 1000000);
    return p;
}

Board ReadBoard(const Reader& event) {
    Board board;
    board.pose = ReadStuntPose(event.At("board"));
    const Reader pieces = event.At("pieces");
    // BoardBuilder also relies on this: with no pieces its bounds would keep their huge starting
    // values.
    if (pieces.Size() == 0) pieces.Fail("has no pieces: a dart board needs at least one");
    for (std::size_t i = 0; i < pieces.Size(); ++i) board.pieces.push_back(ReadPiece(pieces.Item(i)));
    board.depth = event.Optional("pieceDepth", board.depth, [](const Reader& v) { return v.Float(0.05f, 10.0f); });
    board.mass = event.Optional("pieceMass", board.mass, [](const Reader& v) { return v.Float(0.1f, 5000.0f); });
    if (event.Has("frameFoot")) board.frameFoot = event.At("frameFoot").Float(-1000.0f, 1000.0f);
    return board;
}

// Gap between the two rectangles on each axis, negative where they overlap. Two pieces 1 m wide
// with centres 1.04 m apart have a gap of 0.04 and touch; at 1.06 m they don't. Both axes must
// pass, so pieces that meet just at a corner count as neighbours too.
bool Touch(const Piece& a, const Piece& b) {
    const glm::vec2 apart = glm::abs(a.position - b.position) - (a.size + b.size) * 0.5f;
    return apart.x <= kTouchGap && apart.y <= kTouchGap;
}

// The set is sorted from the highest score down, so the distance from its start is the rank. With
// scores 50, 20 and 10, a piece worth 20 has rank 1 and takes the second colour; pieces of equal
// score share one.
glm::vec4 RankColor(const std::set<int, std::greater<>>& scores, int score) {
    const auto rank = static_cast<std::size_t>(std::distance(scores.begin(), scores.find(score)));
    return kRankColors[std::min(rank, kRankColors.size() - 1)];
}

class BoardBuilder {
public:
    // The scores and the bounds are gathered here because a piece's colour depends on the scores
    // of the others and the frame on the outer edges of the whole board.
    BoardBuilder(const StuntEventContext& context, const Board& board, std::shared_ptr<engine::Material> material)
        : context(context), board(board), material(std::move(material)) {
        for (const Piece& p : board.pieces) {
            scores.insert(p.score);
            low = glm::min(low, p.position - p.size * 0.5f);
            high = glm::max(high, p.position + p.size * 0.5f);
        }
    }

    /// The board node with the frame and the pieces (templates, hidden) under it.
    std::vector<engine::Handle<DartBoardRb>> Build() {
        node = context.scene.CreateObject("DartBoard", &context.root);
        // The pose must be set before BuildFrame, which maps its parts to world space through this
        // node.
        node->GetTransform().SetPositionAndRotation(board.pose.position, StuntBlockBuilder::RotationOf(board.pose.yaw));
        BuildFrame();
        std::vector<engine::Handle<DartBoardRb>> pieces;
        for (std::size_t i = 0; i < board.pieces.size(); ++i) pieces.push_back(BuildPiece(i));
        // A second pass, since a piece can ignore a later one only when that one's collider
        // exists.
        for (std::size_t i = 0; i < pieces.size(); ++i) IgnoreNeighbours(i, pieces);
        return pieces;
    }

private:
    // Two posts beside the pieces and a beam over them, static on the ground layer.
    void BuildFrame() {
        const float top = high.y + kFrameGap + kFrameWidth;
        // frameFoot is a world height, so the board's own height is taken off. With the board at y
        // = 3 and frameFoot 0, foot is -3; if the pieces reach up to 1, top is 1.5 and the posts
        // are 4.5 m high.
        const float foot = board.frameFoot ? *board.frameFoot - board.pose.position.y : low.y;
        // From the pieces' edge to a post's centre: the gap of 0.1 plus half a post, 0.3 m.
        const float postX = kFrameGap + kFrameWidth * 0.5f;
        const float postHeight = top - foot;
        FramePart("FrameLeft", {low.x - postX, foot + postHeight * 0.5f}, {kFrameWidth, postHeight});
        FramePart("FrameRight", {high.x + postX, foot + postHeight * 0.5f}, {kFrameWidth, postHeight});
        // Reaches the outer sides of both posts: pieces 2 m wide give a beam of 3 m.
        const float span = high.x - low.x + 2.0f * (kFrameGap + kFrameWidth);
        FramePart("FrameTop", {(low.x + high.x) * 0.5f, top - kFrameWidth * 0.5f}, {span, kFrameWidth});
    }

    void FramePart(const std::string& name, const glm::vec2& centre, const glm::vec2& size) {
        StuntBlock part;
        part.name = name;
        // The block takes a world position, while the centre given is in the board's plane.
        part.position = node->GetTransform().TransformPoint({centre, 0.0f});
        part.size = {size, board.depth};
        part.yaw = board.pose.yaw;
        part.color = kFrameColor;
        engine::GameObject* object = StuntBlockBuilder().Build(*node, part, context.groundLayer);
        frame.push_back(object->GetComponent<engine::BoxCollider>());
    }

    DartBoardRb* BuildPiece(std::size_t index) {
        const Piece& p = board.pieces[index];
        const std::string name = "Piece" + std::to_string(index);
        engine::GameObject* piece = context.scene.CreateObject(name, node);
        piece->SetActive(false);  // a template: every round shows copies of it
        piece->SetLayer(context.groundLayer);
        piece->GetTransform().SetLocalPosition({p.position, 0.0f});
        const glm::vec3 size{p.size, board.depth};
        MeshWriter mesh(name);
        // The box mesh takes half extents, while the collider below takes the full size.
        mesh.Box(glm::mat4(1.0f), size * 0.5f, RankColor(scores, p.score));
        auto* renderer = piece->AddComponent<engine::MeshRenderer>();
        renderer->SetMesh(mesh.Finish());
        renderer->SetSharedMaterial(material);
        auto* body = piece->AddComponent<engine::Rigidbody>();
        body->SetMass(board.mass);
        body->SetUseGravity(false);  // hangs in the board until struck
        piece->AddComponent<engine::BoxCollider>()->SetSize(size);
        auto* rb = piece->AddComponent<DartBoardRb>();
        rb->score = p.score;
        // Each piece starts with the whole frame in its list, near it or not; IgnoreNeighbours
        // adds to it. The list must be complete before a piece is first shown, as
        // DartBoardRb::Awake reads it then.
        rb->ignoredColliders = frame;
        return rb;
    }

    // Touch is symmetric, so a touching pair ends up in both lists. The entries name template
    // colliders, which DartController::OnRoundCopied swaps for those of the round's copies.
    void IgnoreNeighbours(std::size_t index, const std::vector<engine::Handle<DartBoardRb>>& pieces) const {
        for (std::size_t other = 0; other < pieces.size(); ++other) {
            if (other == index || !Touch(board.pieces[index], board.pieces[other])) continue;
            pieces[index]->ignoredColliders.push_back(pieces[other]->GetComponent<engine::BoxCollider>());
        }
    }

    // Both references must outlive the builder; in DartsEventBuilder::Build it is a temporary,
    // used up within one statement.
    const StuntEventContext& context;
    const Board& board;
    std::set<int, std::greater<>> scores;
    // The bounds start inside out, so the first piece replaces them whatever its position.
    glm::vec2 low{1e9f};
    glm::vec2 high{-1e9f};
    engine::GameObject* node = nullptr;
    std::vector<engine::Handle<engine::Collider>> frame;
    std::shared_ptr<engine::Material> material;
};

}  // namespace

StuntPointsController* DartsEventBuilder::Build(const StuntEventContext& context, const Reader& event) {
    event.ExpectKeys(
        {"kind", "board", "pieces", "pieceDepth", "pieceMass", "frameFoot", "cameraLerpDelay", "cameraLerpSpeed"});
    const Board board = ReadBoard(event);
    const float lerpDelay = ReadLerpDelay(event);
    CameraLerpCtrl* camera = BuildLerpCamera(context, event);

    auto* rules = context.rules.AddComponent<DartController>();
    // The handles point at hidden templates, which the controller copies for each round.
    rules->pinsRB = BoardBuilder(context, board, TargetMaterial()).Build();
    rules->cameraLerpDelay = lerpDelay;
    rules->cameraLerpCtrl = camera;
    return rules;
}

}  // namespace baton
