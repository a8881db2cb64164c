# room HALL, made by vcontent from the level's sources
##CAMERA 0 1.8 4 0
objectbegin HALL 0 4 0 12
vertex -3 4 -8 uv -0.75 -1
vertex 3 4 -8 uv 0.75 -1
vertex 3 7 -8 uv 0.75 -1.75
vertex -3 7 -8 uv -0.75 -1.75
vertex -8 0 -8 uv -2 -0
vertex -3 0 -8 uv -0.75 -0
vertex -3 4 -8 uv -0.75 -1
vertex -3 7 -8 uv -0.75 -1.75
vertex -3 8 -8 uv -0.75 -2
vertex -8 8 -8 uv -2 -2
vertex -8 4 -8 uv -2 -1
vertex -5.5 4 -8 uv -1.375 -1
vertex 3 0 -8 uv 0.75 -0
vertex 8 0 -8 uv 2 -0
vertex 8 4 -8 uv 2 -1
vertex 8 8 -8 uv 2 -2
vertex 3 8 -8 uv 0.75 -2
vertex 3 7 -8 uv 0.75 -1.75
vertex 3 4 -8 uv 0.75 -1
vertex 5.5 4 -8 uv 1.375 -1
vertex -3 7 -8 uv -0.75 -1.75
vertex 3 7 -8 uv 0.75 -1.75
vertex 3 8 -8 uv 0.75 -2
vertex -3 8 -8 uv -0.75 -2
vertex -8 0 8 uv -2 -0
vertex -2 0 8 uv -0.5 -0
vertex -2 4 8 uv -0.5 -1
vertex -2 8 8 uv -0.5 -2
vertex -8 8 8 uv -2 -2
vertex -8 4 8 uv -2 -1
vertex -5 4 8 uv -1.25 -1
vertex 2 0 8 uv 0.5 -0
vertex 8 0 8 uv 2 -0
vertex 8 4 8 uv 2 -1
vertex 8 8 8 uv 2 -2
vertex 2 8 8 uv 0.5 -2
vertex 2 4 8 uv 0.5 -1
vertex 5 4 8 uv 1.25 -1
vertex -2 4 8 uv -0.5 -1
vertex 2 4 8 uv 0.5 -1
vertex 2 8 8 uv 0.5 -2
vertex -2 8 8 uv -0.5 -2
vertex 8 4 -8 uv -2 -1
vertex 8 8 -8 uv -2 -2
vertex 8 8 8 uv 2 -2
vertex 8 4 8 uv 2 -1
vertex 8 4 2 uv 0.5 -1
vertex 8 4 -2 uv -0.5 -1
vertex 8 0 -8 uv -2 -0
vertex 8 4 -8 uv -2 -1
vertex 8 4 -2 uv -0.5 -1
vertex 8 0 -2 uv -0.5 -0
vertex 8 0 2 uv 0.5 -0
vertex 8 4 2 uv 0.5 -1
vertex 8 4 8 uv 2 -1
vertex 8 0 8 uv 2 -0
vertex -8 4 -8 uv -2 -1
vertex -8 8 -8 uv -2 -2
vertex -8 8 8 uv 2 -2
vertex -8 4 8 uv 2 -1
vertex -8 4 2 uv 0.5 -1
vertex -8 4 -2 uv -0.5 -1
vertex -8 0 -8 uv -2 -0
vertex -8 4 -8 uv -2 -1
vertex -8 4 -2 uv -0.5 -1
vertex -8 0 -2 uv -0.5 -0
vertex -8 0 2 uv 0.5 -0
vertex -8 4 2 uv 0.5 -1
vertex -8 4 8 uv 2 -1
vertex -8 0 8 uv 2 -0
vertex -8 8 -8 uv -2 -2
vertex -8 8 8 uv -2 2
vertex -2 8 8 uv -0.5 2
vertex 2 8 8 uv 0.5 2
vertex 8 8 8 uv 2 2
vertex 8 8 -8 uv 2 -2
vertex 3 8 -8 uv 0.75 -2
vertex -3 8 -8 uv -0.75 -2
vertex 0 8 0 uv 0 0
vertex -8 0 -8 uv -2 -2
vertex -8 0 -2 uv -2 -0.5
vertex -8 0 2 uv -2 0.5
vertex -8 0 8 uv -2 2
vertex -2 0 8 uv -0.5 2
vertex 2 0 8 uv 0.5 2
vertex 8 0 8 uv 2 2
vertex 8 0 2 uv 2 0.5
vertex 8 0 -2 uv 2 -0.5
vertex 8 0 -8 uv 2 -2
vertex 3 0 -8 uv 0.75 -2
vertex -3 0 -8 uv -0.75 -2
vertex 0 0 0 uv 0 0
surface 0.300000012 0.699999988 0
opacity 0.5
texture BRICK
lightsampling FACET
triangle 1 2 3 2
triangle 1 3 4 3
surface 0.300000012 0.699999988 0
opacity 1
texture BRICK
lightsampling FACET
triangle 12 5 6 4
triangle 12 6 7 5
triangle 12 7 8 6
triangle 12 8 9 7
triangle 12 9 10 8
triangle 12 10 11 9
triangle 12 11 5 10
triangle 20 13 14 11
triangle 20 14 15 12
triangle 20 15 16 13
triangle 20 16 17 14
triangle 20 17 18 15
triangle 20 18 19 16
triangle 20 19 13 17
triangle 21 22 23 18
triangle 21 23 24 0
triangle 31 26 25 20
triangle 31 27 26 21
triangle 31 28 27 22
triangle 31 29 28 23
triangle 31 30 29 24
triangle 31 25 30 25
triangle 38 33 32 26
triangle 38 34 33 27
triangle 38 35 34 28
triangle 38 36 35 29
triangle 38 37 36 30
triangle 38 32 37 31
triangle 39 41 40 32
triangle 39 42 41 0
triangle 44 46 45 34
triangle 44 47 46 35
triangle 44 48 47 36
triangle 44 43 48 37
triangle 49 51 50 38
triangle 49 52 51 39
triangle 53 55 54 40
triangle 53 56 55 0
triangle 58 59 60 42
triangle 58 60 61 43
triangle 58 61 62 44
triangle 58 62 57 45
triangle 63 64 65 46
triangle 63 65 66 47
triangle 67 68 69 48
triangle 67 69 70 0
surface 0.300000012 0.699999988 0
opacity 1
texture WOOD
lightsampling FACET
triangle 79 72 71 50
triangle 79 73 72 51
triangle 79 74 73 52
triangle 79 75 74 53
triangle 79 76 75 54
triangle 79 77 76 55
triangle 79 78 77 56
triangle 79 71 78 0
##REF_MAP PLANE_XZ 1
surface 0.300000012 0.699999988 0
opacity 1
texture MARBLE
lightsampling FACET
triangle 92 80 81 58
triangle 92 81 82 59
triangle 92 82 83 60
triangle 92 83 84 61
triangle 92 84 85 62
triangle 92 85 86 63
triangle 92 86 87 64
triangle 92 87 88 65
triangle 92 88 89 66
triangle 92 89 90 67
triangle 92 90 91 68
triangle 92 91 80 0
plane 0 0 1 -3 4 -8 2 0 0 1 root
plane 0 -0 -1 -5 4 8 3 0 0 19
plane -1 0 0 8 8 -8 4 0 0 33
plane 1 0 -0 -8 8 -8 5 0 0 41
plane -0 -1 0 0 8 0 6 0 0 49
plane 0 1 0 0 0 0 0 0 0 57
objectend
clumpbegin
object HALL
clumpend
modelend
