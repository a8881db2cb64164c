objectbegin platform 0 -0.075000003 0 2.12264562
vertex -1.5 -0.150000006 -1.5 uv 0 0
vertex -1.5 0 -1.5 uv 1 0
vertex -1.5 0 1.5 uv 1 1
vertex -1.5 -0.150000006 1.5 uv 0 1
vertex 1.5 -0.150000006 -1.5 uv 0 0
vertex 1.5 0 -1.5 uv 1 0
vertex 1.5 0 1.5 uv 1 1
vertex 1.5 -0.150000006 1.5 uv 0 1
vertex -1.5 -0.150000006 -1.5 uv 0 0
vertex -1.5 -0.150000006 1.5 uv 1 0
vertex 1.5 -0.150000006 1.5 uv 1 1
vertex 1.5 -0.150000006 -1.5 uv 0 1
vertex -1.5 0 -1.5 uv 0 0
vertex -1.5 0 1.5 uv 1 0
vertex 1.5 0 1.5 uv 1 1
vertex 1.5 0 -1.5 uv 0 1
vertex -1.5 -0.150000006 -1.5 uv 0 0
vertex 1.5 -0.150000006 -1.5 uv 1 0
vertex 1.5 0 -1.5 uv 1 1
vertex -1.5 0 -1.5 uv 0 1
vertex -1.5 -0.150000006 1.5 uv 0 0
vertex 1.5 -0.150000006 1.5 uv 1 0
vertex 1.5 0 1.5 uv 1 1
vertex -1.5 0 1.5 uv 0 1
surface 0.300000012 0.699999988 0
opacity 1
texture PLATE
lightsampling FACET
triangle 1 3 2 2
triangle 1 4 3 0
triangle 5 6 7 4
triangle 5 7 8 0
triangle 9 11 10 6
triangle 9 12 11 0
triangle 13 14 15 8
triangle 13 15 16 0
triangle 17 19 18 10
triangle 17 20 19 0
triangle 21 22 23 12
triangle 21 23 24 0
plane -1 0 0 -1.5 -0.150000006 -1.5 0 2 0 1 root
plane 1 0 0 1.5 -0.150000006 -1.5 0 3 0 3
plane 0 -1 0 -1.5 -0.150000006 -1.5 0 4 0 5
plane 0 1 0 -1.5 0 -1.5 0 5 0 7
plane 0 0 -1 -1.5 -0.150000006 -1.5 0 6 0 9
plane 0 0 1 -1.5 -0.150000006 1.5 0 0 0 11
objectend
objectbegin raill 0 0.5 0 1.48875785
vertex -0.0799999982 0 -1.39999998 uv 0 0
vertex -0.0799999982 1 -1.39999998 uv 1 0
vertex -0.0799999982 1 1.39999998 uv 1 1
vertex -0.0799999982 0 1.39999998 uv 0 1
vertex 0.0799999982 0 -1.39999998 uv 0 0
vertex 0.0799999982 1 -1.39999998 uv 1 0
vertex 0.0799999982 1 1.39999998 uv 1 1
vertex 0.0799999982 0 1.39999998 uv 0 1
vertex -0.0799999982 0 -1.39999998 uv 0 0
vertex -0.0799999982 0 1.39999998 uv 1 0
vertex 0.0799999982 0 1.39999998 uv 1 1
vertex 0.0799999982 0 -1.39999998 uv 0 1
vertex -0.0799999982 1 -1.39999998 uv 0 0
vertex -0.0799999982 1 1.39999998 uv 1 0
vertex 0.0799999982 1 1.39999998 uv 1 1
vertex 0.0799999982 1 -1.39999998 uv 0 1
vertex -0.0799999982 0 -1.39999998 uv 0 0
vertex 0.0799999982 0 -1.39999998 uv 1 0
vertex 0.0799999982 1 -1.39999998 uv 1 1
vertex -0.0799999982 1 -1.39999998 uv 0 1
vertex -0.0799999982 0 1.39999998 uv 0 0
vertex 0.0799999982 0 1.39999998 uv 1 0
vertex 0.0799999982 1 1.39999998 uv 1 1
vertex -0.0799999982 1 1.39999998 uv 0 1
surface 0.300000012 0.699999988 0
opacity 1
texture METAL
lightsampling FACET
triangle 1 3 2 2
triangle 1 4 3 0
triangle 5 6 7 4
triangle 5 7 8 0
triangle 9 11 10 6
triangle 9 12 11 0
triangle 13 14 15 8
triangle 13 15 16 0
triangle 17 19 18 10
triangle 17 20 19 0
triangle 21 22 23 12
triangle 21 23 24 0
plane -1 0 0 -0.0799999982 0 -1.39999998 0 2 0 1 root
plane 1 0 0 0.0799999982 0 -1.39999998 0 3 0 3
plane 0 -1 0 -0.0799999982 0 -1.39999998 0 4 0 5
plane 0 1 0 -0.0799999982 1 -1.39999998 0 5 0 7
plane 0 0 -1 -0.0799999982 0 -1.39999998 0 6 0 9
plane 0 0 1 -0.0799999982 0 1.39999998 0 0 0 11
objectend
objectbegin railr 0 0.5 0 1.48875785
vertex -0.0799999982 0 -1.39999998 uv 0 0
vertex -0.0799999982 1 -1.39999998 uv 1 0
vertex -0.0799999982 1 1.39999998 uv 1 1
vertex -0.0799999982 0 1.39999998 uv 0 1
vertex 0.0799999982 0 -1.39999998 uv 0 0
vertex 0.0799999982 1 -1.39999998 uv 1 0
vertex 0.0799999982 1 1.39999998 uv 1 1
vertex 0.0799999982 0 1.39999998 uv 0 1
vertex -0.0799999982 0 -1.39999998 uv 0 0
vertex -0.0799999982 0 1.39999998 uv 1 0
vertex 0.0799999982 0 1.39999998 uv 1 1
vertex 0.0799999982 0 -1.39999998 uv 0 1
vertex -0.0799999982 1 -1.39999998 uv 0 0
vertex -0.0799999982 1 1.39999998 uv 1 0
vertex 0.0799999982 1 1.39999998 uv 1 1
vertex 0.0799999982 1 -1.39999998 uv 0 1
vertex -0.0799999982 0 -1.39999998 uv 0 0
vertex 0.0799999982 0 -1.39999998 uv 1 0
vertex 0.0799999982 1 -1.39999998 uv 1 1
vertex -0.0799999982 1 -1.39999998 uv 0 1
vertex -0.0799999982 0 1.39999998 uv 0 0
vertex 0.0799999982 0 1.39999998 uv 1 0
vertex 0.0799999982 1 1.39999998 uv 1 1
vertex -0.0799999982 1 1.39999998 uv 0 1
surface 0.300000012 0.699999988 0
opacity 1
texture METAL
lightsampling FACET
triangle 1 3 2 2
triangle 1 4 3 0
triangle 5 6 7 4
triangle 5 7 8 0
triangle 9 11 10 6
triangle 9 12 11 0
triangle 13 14 15 8
triangle 13 15 16 0
triangle 17 19 18 10
triangle 17 20 19 0
triangle 21 22 23 12
triangle 21 23 24 0
plane -1 0 0 -0.0799999982 0 -1.39999998 0 2 0 1 root
plane 1 0 0 0.0799999982 0 -1.39999998 0 3 0 3
plane 0 -1 0 -0.0799999982 0 -1.39999998 0 4 0 5
plane 0 1 0 -0.0799999982 1 -1.39999998 0 5 0 7
plane 0 0 -1 -0.0799999982 0 -1.39999998 0 6 0 9
plane 0 0 1 -0.0799999982 0 1.39999998 0 0 0 11
objectend
clumpbegin
transformbegin
transform 1 0 0 0 1 0 0 0 1 0 0 0
clumpbegin
object platform
transformbegin
transform 1 0 0 0 1 0 0 0 1 -1.39999998 0 0
clumpbegin
object raill
clumpend
transformend
transformbegin
transform 1 0 0 0 1 0 0 0 1 1.39999998 0 0
clumpbegin
object railr
clumpend
transformend
clumpend
transformend
clumpend
modelend
