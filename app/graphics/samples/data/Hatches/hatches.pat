;; Hatch patterns of the sample drawings, drawn from the shapes they name.
;; Each line: angle, x-origin, y-origin, delta-x, delta-y [, dash, ...]
;; (degrees and drawing units at scale 1; a negative dash is a gap).
;;
;; Angle sections: an L of two legs 0.2 long on a 0.275 grid, corner at the
;; lower left.
*ANGLE, Angle steel sections
0, 0,0, 0,0.275, 0.2,-0.075
90, 0,0, 0,0.275, 0.2,-0.075
;;
;; Steel in section: pairs of 45-degree lines 0.032 apart, every 0.125.
*STEEL, Steel in section
45, 0,0, 0,0.125
45, 0,0.045, 0,0.125
;;
;; Running bond brickwork: courses 0.25 high, bricks 0.5 long, each course's
;; joints halfway along the bricks of the course below.
*BRICK, Brick in running bond
0, 0,0, 0,0.25
90, 0,0, 0,0.5, 0.25,-0.25
90, 0.25,0, 0,0.5, -0.25,0.25
